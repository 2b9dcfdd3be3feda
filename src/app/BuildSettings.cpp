/*
 * Converts four build-time UTF-8 texts to Windows-1252 anew on each call; a text the build leaves
 * undefined falls back to an empty literal, which keeps the code compiling without any build
 * settings.
 */
#include "BuildSettings.h"

#include "Win1252.h"

// The build passes the texts as UTF-8 string literals.
#ifndef NUMBRINA_AUTHOR_CREDIT
#define NUMBRINA_AUTHOR_CREDIT ""
#endif
#ifndef NUMBRINA_WEB_ADDRESS
#define NUMBRINA_WEB_ADDRESS ""
#endif
#ifndef NUMBRINA_DEVELOPER_CREDIT
#define NUMBRINA_DEVELOPER_CREDIT ""
#endif
#ifndef NUMBRINA_PUBLISHER_CREDIT
#define NUMBRINA_PUBLISHER_CREDIT ""
#endif

std::string NumbrinaAuthorCredit() { return Utf8ToWin1252(NUMBRINA_AUTHOR_CREDIT); }
std::string NumbrinaWebAddress() { return Utf8ToWin1252(NUMBRINA_WEB_ADDRESS); }
std::string NumbrinaDeveloperCredit() { return Utf8ToWin1252(NUMBRINA_DEVELOPER_CREDIT); }
std::string NumbrinaPublisherCredit() { return Utf8ToWin1252(NUMBRINA_PUBLISHER_CREDIT); }
