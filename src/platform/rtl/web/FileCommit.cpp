#include "FileCommit.h"

#include <emscripten.h>

namespace {

// The page mounts the browser's IndexedDB at a folder of its own (named after
// the site's path, Module.numbrinaStore), reads what it holds once this tab
// may play, and copies it into the working folder before the program starts.
// From then on the stored files are only replaced one by one: a commit writes
// the committed files themselves, never the folder as a whole, so nothing
// stored is removed to make way for something new.
//
// The files committed during one turn of the program (a scored answer writes
// the scores and a line of the record) are written in one IndexedDB
// transaction once the program waits for the browser: they are stored
// together or not at all. While the page is being hidden or closed
// (Module.numbrinaUrgent) the transaction is started and committed at once.
//
// A write the browser refuses (its storage full, or storage not allowed)
// leaves the files in memory, to be written again with the next commit, and
// the page says so (Module.numbrinaStorageFailed); play goes on.
// Module.numbrinaStored() is a promise settled when no write is under way or
// to come, with whether every committed file is stored.

// clang-format off
EM_JS(void, numbrina_install_storing, (), {
  if (Module.numbrinaStoring) return;
  const store = Module.numbrinaStore || '/persist';
  const storing = Module.numbrinaStoring = {
    // Stored name -> [working file, number of its commit]: the files still to write.
    waiting: new Map(), commits: 0, writes: 0, settled: [], scheduled: false,
  };

  // Settles the waits for the writes once none is under way or to come.
  function settleWhenIdle() {
    if (storing.writes > 0 || storing.scheduled) return;
    for (const settle of storing.settled.splice(0)) settle(storing.waiting.size === 0);
  }

  function finished(batch, error) {
    storing.writes--;
    if (error) {
      console.error('numbrina: the files cannot be stored:', error);
      // The browser may have closed the connection (it does when its disk is
      // full): the next write opens it again.
      const connection = IDBFS.dbs[store];
      delete IDBFS.dbs[store];
      if (connection) connection.close();
      if (Module.numbrinaStorageFailed) Module.numbrinaStorageFailed(String(error));
    } else {
      // A file committed again meanwhile still waits for its newer content.
      for (const file of batch) {
        const entry = storing.waiting.get(file.key);
        if (entry && entry[1] === file.commit) storing.waiting.delete(file.key);
      }
    }
    settleWhenIdle();
  }

  function writeBatch(db, batch) {
    let transaction = null;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
      // The entries the page reads at its start: contents, mode and time.
      const gone = [];
      for (const file of batch) {
        if (!FS.analyzePath(file.name).exists) {
          gone.push(file.key);
          continue;
        }
        const stat = FS.stat(file.name);
        files.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(file.name) }, file.key);
      }
      // A file the program removed leaves the storage after the others are written.
      for (const key of gone) files.delete(key);
    } catch (error) {
      // Nothing of the batch is written.
      if (transaction) transaction.onabort = transaction.oncomplete = null;
      try {
        if (transaction) transaction.abort();
      } catch (ended) {
        // It had ended already.
      }
      finished(batch, error);
      return;
    }
    // A refused request aborts the whole transaction: no file of the batch is stored.
    transaction.oncomplete = () => finished(batch, null);
    transaction.onabort = () => finished(batch, transaction.error || new Error('the write was aborted'));
    // Committed now, not when the page's task ends: a page being closed may
    // have no task left.
    if (transaction.commit) transaction.commit();
  }

  storing.write = () => {
    storing.scheduled = false;
    if (storing.waiting.size === 0) return settleWhenIdle();
    const batch = [...storing.waiting].map(([key, [name, commit]]) => ({ key, name, commit }));
    storing.writes++;
    const db = IDBFS.dbs[store];
    if (db) return writeBatch(db, batch);
    IDBFS.getDB(store, (error, opened) => {
      if (opened) writeBatch(opened, batch);
      else finished(batch, error || new Error('the storage cannot be opened'));
    });
  };

  Module.numbrinaStored = () => new Promise((settle) => {
    storing.settled.push(settle);
    settleWhenIdle();
  });
});

EM_JS(void, numbrina_commit, (const char* fileName), {
  const storing = Module.numbrinaStoring;
  const name = UTF8ToString(fileName);
  const key = (Module.numbrinaStore || '/persist') + '/' + name.substring(name.lastIndexOf('/') + 1);
  storing.waiting.set(key, [name, ++storing.commits]);
  if (Module.numbrinaUrgent) {
    storing.write();
  } else if (!storing.scheduled) {
    // After the rest of this turn of the program, when it waits for the browser.
    storing.scheduled = true;
    setTimeout(storing.write, 0);
  }
});
// clang-format on

}  // namespace

void CommitFile(const std::string& fileName) {
  numbrina_install_storing();
  numbrina_commit(fileName.c_str());
}
