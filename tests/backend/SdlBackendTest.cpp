// The SDL backend's translation of keys, and its refusal to run without a
// display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "SdlBackend.h"
#include "SdlKeys.h"
#include "SysUtils.h"

namespace {

TEST(SdlKeysTest, SdlKeysBecomeVirtualKeyCodes) {
  struct TCase {
    SDL_Keycode sdl;
    std::uint16_t vk;
  };
  const TCase cases[] = {
      {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},
      {SDLK_SPACE, 32},    {SDLK_LEFT, 37},     {SDLK_UP, 38},     {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},
      {SDLK_0, 48},        {SDLK_9, 57},        {SDLK_a, 65},      {SDLK_z, 90},        {SDLK_KP_0, 96},
      {SDLK_KP_1, 97},     {SDLK_KP_9, 105},    {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16},   {SDLK_LCTRL, 17},
      {SDLK_RALT, 18},     {SDLK_F1, 112},      {SDLK_F4, 115},    {SDLK_F12, 123},     {SDLK_DELETE, 46},
      {SDLK_HOME, 36},     {SDLK_END, 35},      {SDLK_CAPSLOCK, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(VirtualKeyOf(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST(SdlKeysTest, ModifiersAndControlCharacters) {
  EXPECT_EQ(ShiftStateOf(KMOD_LSHIFT | KMOD_RALT), (TShiftState{true, false, true}));
  EXPECT_EQ(ShiftStateOf(KMOD_RCTRL | KMOD_NUM), (TShiftState{false, true, false}));
  EXPECT_EQ(ControlCharacterOf(VK_RETURN), 13);
  EXPECT_EQ(ControlCharacterOf(VK_BACK), 8);
  EXPECT_EQ(ControlCharacterOf('A'), 0);
}

// Sets an environment variable for one scope and puts the old value back.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const char* value) : Name(name) {
    if (const char* old = std::getenv(name)) Old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~TScopedEnv() {
    if (Old) {
      setenv(Name.c_str(), Old->c_str(), 1);
    } else {
      unsetenv(Name.c_str());
    }
  }

 private:
  std::string Name;
  std::optional<std::string> Old;
};

TEST(SdlBackendTest, WithoutADisplayItSaysSoInsteadOfShowingNothing) {
  TScopedEnv display("DISPLAY", nullptr);
  TScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  TScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  try {
    CreateSdlBackend();
    FAIL() << "a backend without a display was made";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message().rfind("no display", 0), 0u) << error.Message();
  }
}

TEST(SdlBackendTest, ADriverAskedForByNameIsAccepted) {
  TScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  auto backend = CreateSdlBackend();
  TWindowOptions options;
  options.ClientWidth = 40;
  options.ClientHeight = 30;
  TBackendWindow window = backend->CreateWindow(options);
  EXPECT_NE(window, 0u);
  // Posted calls wake a waiting loop and come back as events.
  bool ran = false;
  backend->Post([&] { ran = true; });
  EXPECT_EQ(backend->WaitEvent(UINT64_MAX), TWaitResult::Ready);
  TBackendEvent event;
  while (backend->PollEvent(event)) {
    if (event.Kind == TEventKind::Posted) event.Call();
  }
  EXPECT_TRUE(ran);
  backend->DestroyWindow(window);
}

}  // namespace
