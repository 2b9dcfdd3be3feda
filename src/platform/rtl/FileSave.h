#pragma once
// Saving a file so that what it held can never be lost: the new content
// replaces the old one whole or not at all, and a file that is to be written
// over can first be kept under a new name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Replaces the content of the file by bytes, keeping what was set up around it:
// - a symbolic link stays a link, and the file it leads to is replaced;
// - the permission bits of an existing file are kept, except that its owner
//   may always read it (a new file gets the usual bits for the umask);
// - the bytes go to a temporary file of a unique name beside the file, which
//   is flushed to the disk and renamed over the file; the folder is flushed
//   too before the call returns. Only that temporary file is ever removed on
//   failure; temporary files left by earlier saves that were killed are
//   cleaned up first (only those of processes that have ended: another
//   program's save in progress is never touched);
// - a folder that cannot take a new file, beside a file that may be written,
//   gets the bytes written into the file itself (room for them is reserved
//   first, so a full disk leaves the old content). The bytes are first kept
//   whole in the file's journal in the user's cache folder (SaveJournal.h),
//   with the content they replace,
//   from which FinishInterruptedSave completes a save killed half-way; where
//   no journal can be written, or the file has other names, the save is
//   refused. A journal left for the file is removed by every save.
// An existing file that may not be written, or anything that is no regular
// file in its place, is refused. Every failure raises EFCreateError naming
// fileName, and leaves the old content as it was. The saved file is then
// committed (FileCommit.h).
void ReplaceFileContent(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

// A file's new content written piece by piece, so that a file of hundreds of
// megabytes need not be held whole: the pieces go to a temporary file beside
// the file, which Commit renames over it, as ReplaceFileContent does (links,
// permission bits, flushing, stale temporaries and refusals alike; that
// function is one replacement written at once). Where the folder takes no new
// file, the pieces are gathered and Commit writes them into the file itself,
// after its journal. Until Commit the file stays as it was; a replacement not
// committed removes its temporary file. Failures raise EFCreateError naming
// the file.
class TFileReplacement {
 public:
  explicit TFileReplacement(const std::string& fileName);
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  std::string FileName;
  std::string Target;     // the file the name leads to
  std::string Temporary;  // empty where the pieces are gathered instead
  int Fd = -1;            // the temporary file's
  int Existing = -1;      // the file's, open for writing into it, where it exists
  std::uint64_t Links = 0;    // the existing file's names
  std::uint32_t OldMode = 0;  // its permission bits
  std::uint32_t Mode = 0;     // the new content's
  std::vector<std::uint8_t> Gathered;
  bool Committed = false;

  bool RenameTemporary();
};

// Completes a save into the file itself that was interrupted (a kill, a
// power cut): the content its journal kept is written into the file (the one
// a link leads to) and the journal removed. Nothing when no save was
// interrupted. Only a sound journal is used, and only while the file holds
// what the interrupted save saw or what it left half-way; otherwise (the file
// saved again since, gone, or the journal damaged) the file stays as it is,
// and the journal is moved aside under a new name, which is returned (empty
// when there was nothing to keep). Raises EFOpenError naming fileName when the
// file cannot be read or the content cannot be written (the journal stays for
// the next time).
std::string FinishInterruptedSave(const std::string& fileName);

// Keeps the file (the one a link leads to) beside itself under a new name,
// fileName + ".bak" + a number, never replacing an earlier kept file; the
// file itself stays. A kept file of the same content already (the same file,
// or the same bytes) is not kept again: its name is returned. Returns the name
// kept under; empty when fileName is no regular file (a save never replaces
// it: nothing to keep). The file gets a second name (a hard link: nothing
// copied, as ReplaceFileContent puts a new file in its place); where the file
// system has none, a readable file is copied under a temporary name renamed
// when complete, and an unreadable one is moved to the new name when mayMove
// is set (just before a save puts a new file in its place), refused
// otherwise. Raises EFCreateError naming the new name when the file cannot be
// kept. The kept copy is committed (FileCommit.h).
std::string KeepFileAside(const std::string& fileName, bool mayMove = true);
