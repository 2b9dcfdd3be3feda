#pragma once
// ShellExecute: hands a file or web address to the desktop's default handler
// (xdg-open) with the verb "open". The handler is started without a shell, the
// address as its one argument, with no input and its output discarded; the
// call does not wait for it, and the finished handler is reaped in the
// background.
#include <cstdint>
#include <string>

#include "Types.h"

using HINSTANCE = std::intptr_t;

constexpr int SW_SHOWNORMAL = 1;

// Results at or below 32 are failures, as on the platform the game was made for.
constexpr HINSTANCE SE_ERR_OOM = 0;
constexpr HINSTANCE SE_ERR_FNF = 2;           // no handler program found
constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;  // the handler could not be started
constexpr HINSTANCE SE_ERR_NOASSOC = 31;      // a verb or parameters the handler does not take
constexpr HINSTANCE SHELL_EXECUTE_STARTED = 42;

// Operation: "open" or null (the default verb, also "open"); File: the
// address, Windows-1252; Parameters: must be null or empty (the handler takes
// only the address); Directory: the handler's working folder, or null for
// ours. The window and the show command are accepted and not used.
HINSTANCE ShellExecute(HWND hwnd, const char* Operation, const char* File, const char* Parameters,
                       const char* Directory, int ShowCmd);

// The system's text for a failed result of ShellExecute.
std::string ShellExecuteErrorText(HINSTANCE result);
