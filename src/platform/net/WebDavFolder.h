#pragma once
// The class folder on a web server (WebDAV), behind ClassFolder.h.
#include <memory>
#include <string>

#include "ClassFolder.h"

// The folder at the address (a '/' is added when it has none), every request
// sent with the account ("user:password") by HTTP basic authentication.
std::unique_ptr<TClassFolder> OpenWebDavFolder(const std::string& address, const std::string& account);
