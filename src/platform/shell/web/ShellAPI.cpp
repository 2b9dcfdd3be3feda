// ShellExecute in a web browser: a web address opens in a new tab. The page
// itself stays in its tab; the new tab gets no hold on it (no opener). Only
// http, https and mailto addresses are opened: the page has no files of the
// desktop to hand out, and other schemes (javascript:, data:) would run
// content the player did not ask for.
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
// clang-format on

namespace {

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

bool HasWebScheme(const std::string& address) {
  std::string scheme = address.substr(0, address.find(':'));
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return address.find(':') != std::string::npos && (scheme == "http" || scheme == "https" || scheme == "mailto");
}

}  // namespace

HINSTANCE ShellExecute(HWND, const char* Operation, const char* File, const char* Parameters, const char*, int) {
  if (!IsEmpty(Operation) && std::strcmp(Operation, "open") != 0) return SE_ERR_NOASSOC;
  if (!IsEmpty(Parameters)) return SE_ERR_NOASSOC;
  if (IsEmpty(File)) return SE_ERR_FNF;
  const std::string address = Win1252ToUtf8(File);
  if (!HasWebScheme(address)) return SE_ERR_NOASSOC;
  return numbrina_open_tab(address.c_str()) ? SHELL_EXECUTE_STARTED : SE_ERR_ACCESSDENIED;
}
