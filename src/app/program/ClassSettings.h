#pragma once
// The class folder's settings of a run: the per-user settings file's "kelas",
// "akun" and "nama", each replaced by its command-line option when given.
#include "CommandLine.h"
#include "PlaySettings.h"
#include "SettingsFile.h"

// Fills the class folder's part of settings. A folder's or account file's
// relative path is taken from the current folder (the program's start).
void TakeClassSettings(const TSettings& file, const TCommandLine& commandLine, TPlaySettings& settings);
