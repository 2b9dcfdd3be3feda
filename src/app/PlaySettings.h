#pragma once
// What an adult chose for this device's game, from the per-user settings file,
// the command line, the driver's options or the web page's stored choice. The
// defaults play the game exactly as it always played.
#include <string>

struct TPlaySettings {
  // Practice mode ("latihan"): the facts a child does not know yet are
  // chosen for the quiz's questions where the times tables fit.
  bool Practice = false;
  // The class folder the device's record is also written to: a folder's path
  // or a WebDAV address (http: or https:); empty for none.
  std::string ClassFolder;
  // WebDAV: the file holding the device account as "user:password",
  // readable by its owner only.
  std::string ClassAccountFile;
  // The name the teacher gave this device, e.g. "Komputer 3".
  std::string DeviceName;
};
