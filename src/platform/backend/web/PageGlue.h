#pragma once
// The web backend's calls into the page's JavaScript (PageGlue.cpp): waiting
// for the browser, drawing on the canvas, the pointer's look, the text field
// of a touch screen's keyboard.
#include <vector>

#include "Types.h"

// Shows the view's part of the desktop's pixels on the canvas, through rgba
// (kept by the caller between frames).
void ShowOnCanvas(const TPixelImage& desktop, const TRect& view, std::vector<unsigned char>& rgba);

// Waits until the page wakes the program (an event came in) or timeoutMs
// passes; a negative timeout waits for an event only.
void WaitForInput(int timeoutMs);
// Waits for the browser's next animation frame and gives its time (ms of
// performance.now()); after 100 ms without one (a hidden page) the time then.
double WaitForAnimationFrame();

extern "C" {
// Draws RGBA pixels on the canvas: the part of the desktop at (left, top),
// width x height; the page fits the canvas to the screen again when the part
// shown changes.
void numbrina_put_pixels(const unsigned char* rgba, int width, int height, int left, int top);
void numbrina_set_cursor(const char* shape);
// Wakes a wait for input.
void numbrina_wake();
void numbrina_end_notice();
// Where a text box with the focus stands, in desktop pixels (width 0: none):
// the page puts its text field there on a touch screen.
void numbrina_text_area(int left, int top, int width, int height);
// True while the page's text field has the focus: it takes the keys itself.
int numbrina_text_field_focused();
// True when the page is hidden (opened in a background tab).
int numbrina_page_hidden();
// True when the page runs on a touch screen.
int numbrina_touch_screen();
// Sends the canvas's touches and pen strokes (not the mouse's) to numbrina_touch.
void numbrina_listen_for_touches();
}
