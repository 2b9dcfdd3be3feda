// Placeholder of the web edition's "open": a web address opens in a new tab.
#include <emscripten.h>

#include "ShellAPI.h"

HINSTANCE ShellExecute(HWND, const char*, const char* File, const char*, const char*, int) {
  if (!File || !*File) return SE_ERR_FNF;
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, File);
  return SHELL_EXECUTE_STARTED;
}
