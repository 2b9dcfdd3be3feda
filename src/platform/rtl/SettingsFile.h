#pragma once
// The per-user settings file: what an adult chose for this user's game once,
// so that the desktop's menu entry plays with it too (the command line says
// the same for one run and wins over the file).
//
//   # a comment
//   latihan = 1
//   kelas = /mnt/kelas5a
//
// One "key = value" a line; blank lines and lines beginning with '#' say
// nothing; spaces around key and value are not part of them. The keys are
// read by the program; a key it does not know is left alone.
#include <filesystem>
#include <map>
#include <string>

using TSettings = std::map<std::string, std::string>;

// $XDG_CONFIG_HOME/numbrina/numbrina.conf when XDG_CONFIG_HOME is an absolute
// path, $HOME/.config/numbrina/numbrina.conf otherwise; empty when neither
// gives an absolute path. Either argument may be null (unset).
std::filesystem::path UserSettingsFile(const char* xdgConfigHome, const char* home);

// The settings of a file; none when it does not exist. Raises Exception
// naming the file (and the line) when it cannot be read or a line is neither
// a setting, a comment nor blank.
TSettings ReadSettingsFile(const std::filesystem::path& file);

// The settings of the user's file (UserSettingsFile of the environment).
TSettings ReadUserSettings();
