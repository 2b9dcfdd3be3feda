#pragma once
// Saving a file so that what it held can never be lost: the new content
// replaces the old one whole or not at all, and a file that is to be written
// over can first be kept under a new name.
#include <cstdint>
#include <string>
#include <vector>

// Replaces the content of the file by bytes, keeping what was set up around it:
// - a symbolic link stays a link, and the file it leads to is replaced;
// - the permission bits of an existing file are kept (a new file gets the
//   usual bits for the process's umask);
// - the bytes go to a temporary file of a unique name beside the file, which
//   is flushed to the disk and renamed over the file; the folder is flushed
//   too before the call returns. Only that temporary file is ever removed on
//   failure; temporary files left by earlier saves that were killed are
//   cleaned up first;
// - a folder that cannot take a new file, beside a file that may be written,
//   gets the bytes written into the file itself (room for them is reserved
//   first, so a full disk leaves the old content).
// An existing file that may not be written, or anything that is no regular
// file in its place, is refused. Every failure raises EFCreateError naming
// fileName, and leaves the old content as it was. The saved file is then
// committed (FileCommit.h).
void ReplaceFileContent(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

// Keeps the file (the one a link leads to) beside itself under a new name,
// fileName + ".bak" + a number, never replacing an earlier kept file; the
// file itself stays. Returns the name kept under. A file that cannot be read
// is kept through a second link to it, or else by moving it to the new name.
// Raises EFCreateError naming the new name when the file cannot be kept. The
// kept copy is committed (FileCommit.h).
std::string KeepFileAside(const std::string& fileName);
