#pragma once
// The backend of the web edition: one canvas of the page showing a small
// desktop (Desktop.h) scaled to fit the browser window; keyboard, mouse and
// the page's on-screen keys as the program's input; frames presented on the
// browser's animation frames. Waiting yields to the browser, so the page stays
// alive while a message loop waits. Built only in the web edition.
#include <functional>
#include <memory>
#include <string>

#include "Backend.h"

// Only one web backend exists at a time (the page has one canvas).
std::unique_ptr<TBackend> CreateWebBackend();

// What the page's Module.numbrinaState() returns: the program's state as one
// JSON line, for the browser tests.
void SetWebStateReporter(std::function<std::string()> reporter);

// Tells the page that the game has ended: it shows its end notice and a
// button to play again.
void ShowWebEndNotice();
