#pragma once
// Texts that are settings of the build (credits and the developer's web
// address), in Windows-1252.
#include <string>

std::string NumbrinaAuthorCredit();
std::string NumbrinaWebAddress();
std::string NumbrinaDeveloperCredit();
std::string NumbrinaPublisherCredit();
