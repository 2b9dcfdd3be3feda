/*
 * Joins the C++ code to the page through values and hooks on the JavaScript Module object. The two
 * waits suspend the program on a promise, so the browser can deliver events meanwhile; the wait
 * for input leaves its resolver in Module.numbrinaWake for numbrina_wake to call. Frames go from
 * ShowOnCanvas, which unpacks the desktop's pixels into bytes, to numbrina_put_pixels, which reads
 * them from the program's heap. Hooks the page has not set are skipped.
 */
#include "PageGlue.h"

#include <emscripten.h>

#include <cstdint>

// clang-format off
EM_ASYNC_JS(void, numbrina_wait_for_input, (int timeoutMs), {
  await new Promise((resolve) => {
    let timer = null;
    const wake = () => {
      if (Module.numbrinaWake === wake) Module.numbrinaWake = null;
      if (timer !== null) clearTimeout(timer);
      resolve();
    };
    if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
    Module.numbrinaWake = wake;
  });
});

// The frame and the timer race: done lets the first give the time, and the later one is ignored.
EM_ASYNC_JS(double, numbrina_wait_for_frame, (), {
  return await new Promise((resolve) => {
    let done = false;
    const finish = (now) => {
      if (done) return;
      done = true;
      resolve(now);
    };
    requestAnimationFrame(finish);
    setTimeout(() => finish(performance.now()), 100);
  });
});

// Neither size may be 0, which ImageData rejects. The array over HEAPU8 is made for each call,
// because a heap that grows gets a new buffer.
EM_JS(void, numbrina_put_pixels, (const unsigned char* rgba, int width, int height, int left, int top), {
  const canvas = Module.canvas;
  if (!canvas) return;
  const view = Module.numbrinaView || (Module.numbrinaView = {});
  if (canvas.width !== width || canvas.height !== height || view.left !== left || view.top !== top) {
    // Setting a canvas's size clears it, even to the same value, so this is done only on a change
    // and before the pixels go in.
    canvas.width = width;
    canvas.height = height;
    view.left = left;
    view.top = top;
    view.width = width;
    view.height = height;
    if (Module.numbrinaFit) Module.numbrinaFit();
  }
  const first = !Module.numbrinaContext;
  const context = Module.numbrinaContext || (Module.numbrinaContext = canvas.getContext('2d'));
  const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
  context.putImageData(image, 0, 0);
  // The load's figures count to the program's first frame on the page.
  if (first) performance.mark('numbrina-first-frame');
});

EM_JS(void, numbrina_set_cursor, (const char* shape), {
  if (Module.canvas) Module.canvas.style.cursor = UTF8ToString(shape);
});

// A wake with no wait pending is not remembered, so an event must be queued before this call, and
// the queue checked before waiting.
EM_JS(void, numbrina_wake, (), {
  if (Module.numbrinaWake) Module.numbrinaWake();
});

EM_JS(void, numbrina_end_notice, (), {
  if (Module.numbrinaEnded) Module.numbrinaEnded();
});

EM_JS(void, numbrina_text_area, (int left, int top, int width, int height), {
  if (Module.numbrinaTextArea) Module.numbrinaTextArea(width > 0 ? { left, top, width, height } : null);
});

EM_JS(int, numbrina_text_field_focused, (), {
  return Module.numbrinaTextField && document.activeElement === Module.numbrinaTextField ? 1 : 0;
});

EM_JS(int, numbrina_page_hidden, (), {
  return document.visibilityState === 'hidden' ? 1 : 0;
});

EM_JS(int, numbrina_touch_screen, (), {
  return Module.numbrinaTouch ? 1 : 0;
});
// Capturing the pointer keeps a finger's moves and lift coming after it leaves the canvas, so
// coordinates may be negative or past the edge.
EM_JS(void, numbrina_listen_for_touches, (), {
  const canvas = Module.canvas;
  if (!canvas) return;
  // One finger at a time; the page's scrolling and zooming stay off the
  // canvas (touch-action), and the browser's own mouse events for a touch
  // are not sent (the default of pointerdown prevented).
  let finger = null;
  const send = (e, phase) => {
    const box = canvas.getBoundingClientRect();
    Module._numbrina_touch(phase, e.clientX - box.left, e.clientY - box.top);
  };
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' || finger !== null) return;
    e.preventDefault();
    finger = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    if (Module.numbrinaAudioUnlock) Module.numbrinaAudioUnlock();
    send(e, 0);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId === finger) send(e, 1);
  });
  const lift = (e, phase) => {
    if (e.pointerId !== finger) return;
    finger = null;
    send(e, phase);
  };
  canvas.addEventListener('pointerup', (e) => lift(e, 2));
  canvas.addEventListener('pointercancel', (e) => lift(e, 3));
});
// clang-format on

void WaitForInput(int timeoutMs) { numbrina_wait_for_input(timeoutMs); }

double WaitForAnimationFrame() { return numbrina_wait_for_frame(); }

// The view must lie inside the desktop: nothing is clipped here.
void ShowOnCanvas(const TPixelImage& desktop, const TRect& view, std::vector<unsigned char>& rgba) {
  rgba.resize(static_cast<std::size_t>(view.Width()) * view.Height() * 4);
  unsigned char* out = rgba.data();
  for (int y = view.Top; y < view.Bottom; ++y) {
    const std::uint32_t* row = desktop.Row(y);
    for (int x = view.Left; x < view.Right; ++x) {
      // Red is in bits 16 to 23: 0x00336699 becomes 0x33, 0x66, 0x99, 255. The top byte is
      // dropped, so each pixel is opaque.
      const std::uint32_t pixel = row[x];
      *out++ = static_cast<unsigned char>(pixel >> 16);
      *out++ = static_cast<unsigned char>(pixel >> 8);
      *out++ = static_cast<unsigned char>(pixel);
      *out++ = 255;
    }
  }
  numbrina_put_pixels(rgba.data(), view.Width(), view.Height(), view.Left, view.Top);
}
