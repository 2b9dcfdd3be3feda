// ShellExecute in a web browser: a web address opens in a new tab. The page
// itself stays in its tab; the new tab gets no hold on it (no opener). Only
// http, https and mailto addresses are opened, and HTML pages the program
// wrote into its own folder (the report), shown from their bytes: the page has
// no files of the desktop to hand out, and other schemes (javascript:, data:)
// would run content the player did not ask for.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "ShellAPI.h"
#include "Win1252.h"

// clang-format off
// 1 when the browser opened the tab, 0 when it refused (a pop-up blocker).
EM_JS(int, numbrina_open_tab, (const char* address), {
  try {
    var tab = window.open(UTF8ToString(address), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
  } catch (e) {
    return 0;
  }
});
// An HTML file of the program's folder shown in a new tab: 1 when the tab
// opened, 0 when the browser refused, -1 when there is no such file.
EM_JS(int, numbrina_open_page_file, (const char* path), {
  try {
    const name = UTF8ToString(path);
    if (!FS.analyzePath(name).exists) return -1;
    const url = URL.createObjectURL(new Blob([FS.readFile(name)], { type: 'text/html' }));
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    var tab = window.open(url, '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace {

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

bool HasWebScheme(const std::string& address) {
  std::string scheme = address.substr(0, address.find(':'));
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return address.find(':') != std::string::npos && (scheme == "http" || scheme == "https" || scheme == "mailto");
}

bool IsHtmlFileName(const std::string& file) {
  std::string lower = file.substr(file.find_last_of('.') == std::string::npos ? file.size() : file.find_last_of('.'));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower == ".html" || lower == ".htm";
}

}  // namespace

HINSTANCE ShellExecute(HWND, const char* Operation, const char* File, const char* Parameters, const char*, int) {
  if (!IsEmpty(Operation) && std::strcmp(Operation, "open") != 0) return SE_ERR_NOASSOC;
  if (!IsEmpty(Parameters)) return SE_ERR_NOASSOC;
  if (IsEmpty(File)) return SE_ERR_FNF;
  const std::string address = Win1252ToUtf8(File);
  if (!HasWebScheme(address) && IsHtmlFileName(address)) {
    const int opened = numbrina_open_page_file(address.c_str());
    return opened > 0 ? SHELL_EXECUTE_STARTED : opened < 0 ? SE_ERR_FNF : SE_ERR_ACCESSDENIED;
  }
  if (!HasWebScheme(address)) return SE_ERR_NOASSOC;
  return numbrina_open_tab(address.c_str()) ? SHELL_EXECUTE_STARTED : SE_ERR_ACCESSDENIED;
}
