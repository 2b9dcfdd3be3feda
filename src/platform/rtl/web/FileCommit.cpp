#include "FileCommit.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "SysUtils.h"

namespace {

// The page mounts the browser's IndexedDB at a folder of its own (named after
// the site's path, Module.numbrinaStore) and copies what it holds into the
// working folder before the program starts. Committing a file copies it there
// (or removes the stored copy of a file that is gone) and writes the folder
// back to IndexedDB.
//
// Normally the program waits until the folder is stored; the stored copies are
// read back first, so a file saved by another page of the site in the
// meantime is kept. While the page is being hidden or closed
// (Module.numbrinaUrgent), the program is suspended in a wait and must not
// wait again: the copy is made at once and its write is only started.

EM_JS(int, numbrina_commit_is_urgent, (), { return Module.numbrinaUrgent ? 1 : 0; });

// Module.numbrinaReason(error): null for no error, or the error's text for
// the program, in memory it frees.
EM_JS(void, numbrina_install_reason, (), {
  if (Module.numbrinaReason) return;
  Module.numbrinaReason = (error) => {
    if (!error) return 0;
    const text = error.errno !== undefined ? 'error ' + error.errno : error.message ? error.message : String(error);
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  };
});

// Reads the stored folder back from IndexedDB; returns null or the reason
// of the failure.
EM_ASYNC_JS(char*, numbrina_read_back, (), {
  return await new Promise((resolve) => FS.syncfs(true, (error) => resolve(Module.numbrinaReason(error))));
});

// Copies the file to the stored folder (or removes the stored copy of a file
// that is gone); returns null or the reason of the failure.
EM_JS(char*, numbrina_copy_to_store, (const char* fileName), {
  const name = UTF8ToString(fileName);
  const stored = (Module.numbrinaStore || '/persist') + '/' + name.substring(name.lastIndexOf('/') + 1);
  // The copy is the page's own bookkeeping: the permission bits the program
  // gave the file do not apply to it.
  const ignored = FS.ignorePermissions;
  FS.ignorePermissions = true;
  try {
    if (FS.analyzePath(stored).exists) FS.unlink(stored);
    if (FS.analyzePath(name).exists) FS.writeFile(stored, FS.readFile(name));
    return 0;
  } catch (error) {
    return Module.numbrinaReason(error);
  } finally {
    FS.ignorePermissions = ignored;
  }
});

// Writes the stored folder to IndexedDB and waits until it is written;
// returns null or the reason of the failure.
EM_ASYNC_JS(char*, numbrina_store_and_wait, (), {
  return await new Promise((resolve) => FS.syncfs(false, (error) => resolve(Module.numbrinaReason(error))));
});

// Starts writing the file's stored copy without waiting: one IndexedDB
// transaction, asked for and committed at once, so that a page being closed
// has its write with the browser before it goes. A failure can only be told on the console, the
// page being on its way out.
EM_JS(void, numbrina_store_soon, (const char* fileName), {
  const name = UTF8ToString(fileName);
  const stored = (Module.numbrinaStore || '/persist') + '/' + name.substring(name.lastIndexOf('/') + 1);
  const failed = (error) => console.error('numbrina: the scores cannot be stored:', error);
  const db = IDBFS.dbs[Module.numbrinaStore || '/persist'];
  if (!db) {
    FS.syncfs(false, (error) => { if (error) failed(error); });
    return;
  }
  try {
    const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    transaction.onerror = (event) => { failed(transaction.error); event.preventDefault(); };
    const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
    if (!FS.analyzePath(stored).exists) {
      files.delete(stored);
    } else {
      IDBFS.loadLocalEntry(stored, (error, entry) => {
        if (error) failed(error); else files.put(entry, stored);
      });
    }
    // Committed now, not when the page's task ends: a page being closed may
    // have no task left.
    if (transaction.commit) transaction.commit();
  } catch (error) {
    failed(error);
  }
});

using TText = std::unique_ptr<char, decltype(&std::free)>;

// Raises the failure of a step, when there was one.
void Check(char* reason, const std::string& fileName, const char* step) {
  TText text(reason, &std::free);
  if (!text) return;
  const std::string base = fileName.substr(fileName.find_last_of('/') + 1);
  throw Exception("Cannot store " + base + " (" + step + "): " + text.get());
}

}  // namespace

void CommitFile(const std::string& fileName) {
  numbrina_install_reason();
  if (numbrina_commit_is_urgent()) {
    Check(numbrina_copy_to_store(fileName.c_str()), fileName, "copying");
    numbrina_store_soon(fileName.c_str());
    return;
  }
  Check(numbrina_read_back(), fileName, "reading the stored files");
  Check(numbrina_copy_to_store(fileName.c_str()), fileName, "copying");
  Check(numbrina_store_and_wait(), fileName, "storing");
}
