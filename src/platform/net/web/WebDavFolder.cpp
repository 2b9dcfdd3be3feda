// The web page sends the record to its class folder from the page itself
// (fetch); the program opens no web folder there.
#include "WebDavFolder.h"

std::unique_ptr<TClassFolder> OpenWebDavFolder(const std::string& address, const std::string&) {
  throw Exception("The class folder " + address + " is reached by the page in this edition.");
}
