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

// Copies the file to the stored folder; returns null or the error's text.
EM_JS(char*, numbrina_copy_to_store, (const char* fileName), {
  const name = UTF8ToString(fileName);
  const base = name.substring(name.lastIndexOf('/') + 1);
  const stored = (Module.numbrinaStore || '/persist') + '/' + base;
  // The copy is the page's own bookkeeping: the permission bits the program
  // gave the file do not apply to it.
  const ignored = FS.ignorePermissions;
  FS.ignorePermissions = true;
  try {
    if (FS.analyzePath(stored).exists) FS.unlink(stored);
    if (FS.analyzePath(name).exists) FS.writeFile(stored, FS.readFile(name));
    return 0;
  } catch (error) {
    const reason = error && error.errno !== undefined ? 'error ' + error.errno : String(error);
    const text = 'Cannot store ' + base + ' (copying): ' + reason;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  } finally {
    FS.ignorePermissions = ignored;
  }
});

// Reads back the stored folder, copies the file again (another page may have
// changed the folder meanwhile) and waits until the folder is written.
EM_ASYNC_JS(char*, numbrina_store_and_wait, (const char* fileName), {
  const name = UTF8ToString(fileName);
  const base = name.substring(name.lastIndexOf('/') + 1);
  const store = Module.numbrinaStore || '/persist';
  const sync = (populate) => new Promise((resolve, reject) => {
    FS.syncfs(populate, (error) => error ? reject(error) : resolve());
  });
  let step = 'reading the stored files';
  try {
    await sync(true);
    step = 'copying';
    const ignored = FS.ignorePermissions;
    FS.ignorePermissions = true;
    try {
      const stored = store + '/' + base;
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

}  // namespace

void CommitFile(const std::string& fileName) {
  if (numbrina_commit_is_urgent()) {
    TText error(numbrina_copy_to_store(fileName.c_str()), &std::free);
    if (error) throw Exception(error.get());
    numbrina_store_soon(fileName.c_str());
    return;
  }
  TText error(numbrina_store_and_wait(fileName.c_str()), &std::free);
  if (error) throw Exception(error.get());
}
