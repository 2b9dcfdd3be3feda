#pragma once
// The folder the game plays in. The game reads its data and keeps its scores
// (KIDKB.DAT, LOG.txt) in its current working folder; this unit chooses it.
//
// A program run from a build tree plays in the folder it was started in.
// An installed program (its data in <prefix>/share/numbrina beside
// <prefix>/bin) plays in the user's own folder, $XDG_DATA_HOME/numbrina
// (default ~/.local/share/numbrina): made on first start, with every data file
// linked into it, so the scores belong to the user and outlive reinstalls.
#include <filesystem>
#include <string>

// The installed data folder of a program at the given path: ../share/numbrina
// from the program's folder when that folder exists, empty otherwise.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& program);

// The user's folder of the game: $XDG_DATA_HOME/numbrina when XDG_DATA_HOME is
// an absolute path, $HOME/.local/share/numbrina otherwise. Either argument may
// be null (unset). Throws Exception when neither gives an absolute path.
std::filesystem::path UserPlayFolder(const char* xdgDataHome, const char* home);

// Makes the folder (and its parents) when missing, and links every file of the
// data folder into it by absolute path. A link that points elsewhere (an
// install moved or upgraded) is replaced; a link left dangling is removed; a
// file of the user's own under a data file's name is kept. Throws Exception
// with the system's text when the folder or a link cannot be made.
void LinkDataInto(const std::filesystem::path& data, const std::filesystem::path& folder);

// Chooses where the game plays and makes it the current folder: the user's
// folder, prepared, when this program is installed; the current folder
// otherwise. Returns the folder. Throws Exception on failure.
std::filesystem::path EnterPlayFolder();
