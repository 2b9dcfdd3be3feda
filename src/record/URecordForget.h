#pragma once
// Forgetting one child: every line of theirs leaves the answer record, for a
// parent who asks.
#include <cstddef>
#include <string>
#include <string_view>

// The record's text without the lines of the named child (UTF-8), names
// compared as the game compares them: letters a-z without regard to case.
// The header, other children's lines and lines that do not parse stay as
// they are. Adds the number of lines left out to removed.
std::string WithoutChild(std::string_view text, std::string_view name, std::size_t& removed);

// Removes the child's lines from the record file, replacing it whole
// (FileSave.h: a temporary file renamed into place, then committed); the
// record is read and the new one written a piece at a time, so that a record
// of millions of lines is never held in memory whole. Lines
// the game appends meanwhile are kept: the replacement is made under the
// record's lock (SharedFile.h). A missing file, or one without the child, is
// left alone; anything but a regular file is refused without waiting on it.
// Returns how many lines were removed. Raises Exception with the system's text.
std::size_t ForgetChild(const std::string& fileName, std::string_view name);
