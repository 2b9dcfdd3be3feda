#include "FileCommit.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "SysUtils.h"

namespace {

// The page mounts the browser's IndexedDB at /persist and copies what it holds
// into the working folder before the program starts. Committing a file copies
// it there (or removes the stored copy of a file that is gone) and writes the
// folder back. The stored copies are read back first, so a file saved by
// another tab of the page in the meantime is kept; the later save of a file
// wins whole. Returns null, or the error's text (freed by the caller).
EM_ASYNC_JS(char*, numbrina_commit_file, (const char* fileName), {
  const name = UTF8ToString(fileName);
  const base = name.substring(name.lastIndexOf('/') + 1);
  const stored = '/persist/' + base;
  const sync = (populate) => new Promise((resolve, reject) => {
    FS.syncfs(populate, (error) => error ? reject(error) : resolve());
  });
  let step = 'reading the stored files';
  try {
    await sync(true);
    step = 'copying';
    // The copy is the page's own bookkeeping: the permission bits the program
    // gave the file do not apply to it.
    const ignored = FS.ignorePermissions;
    FS.ignorePermissions = true;
    try {
      if (FS.analyzePath(stored).exists) FS.unlink(stored);
      if (FS.analyzePath(name).exists) FS.writeFile(stored, FS.readFile(name));
    } finally {
      FS.ignorePermissions = ignored;
    }
    step = 'storing';
    await sync(false);
    return 0;
  } catch (error) {
    const reason = error && error.errno !== undefined ? 'error ' + error.errno
                   : error && error.message ? error.message : String(error);
    const text = 'Cannot store ' + base + ' (' + step + '): ' + reason;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  }
});

}  // namespace

void CommitFile(const std::string& fileName) {
  std::unique_ptr<char, decltype(&std::free)> error(numbrina_commit_file(fileName.c_str()), &std::free);
  if (error) throw Exception(error.get());
}
