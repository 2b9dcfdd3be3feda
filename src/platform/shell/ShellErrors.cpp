/*
 * Turns a failure code of ShellExecute into a sentence for the user; a code without a text of its
 * own is shown by its number.
 */
#include "ShellAPI.h"

std::string ShellExecuteErrorText(HINSTANCE result) {
  switch (result) {
    case SE_ERR_OOM: return "The operating system is out of memory or resources.";
    case SE_ERR_FNF: return "The system cannot find the file specified.";
    case SE_ERR_ACCESSDENIED: return "Access is denied.";
    case SE_ERR_NOASSOC: return "There is no application associated with the given file name extension.";
    default: return "The file could not be opened (error " + std::to_string(result) + ").";
  }
}
