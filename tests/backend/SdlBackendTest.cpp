// The SDL backend's translation of keys, and its refusal to run without a
// display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "SdlBackend.h"
#include "KeyTable.h"
#include "SdlKeys.h"
#include "SysUtils.h"

namespace {

// Key events are translated and a real SDL backend is started, both without a screen. The
// translation tests fill in key records by hand through KeyOf, with Num Lock on unless a test says
// otherwise, and pass them to VirtualKeyOf. The backend tests first set the environment variables
// from which SDL picks its video driver, using TScopedEnv so that other tests find the old values
// again; the dummy driver lets windows and the event queue work with no display.
SDL_Keysym KeyOf(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NUM) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.sym = sym;
  key.mod = mod;
  return key;
}

// Every key SDL can name gets the code the key has on a US keyboard (Num Lock on).
TEST(SdlKeysTest, EveryKeyGetsItsVirtualKeyCode) {
  struct TCase {
    SDL_Scancode scancode;
    std::uint16_t vk;
  };
  // Left and right Shift, Ctrl and Alt share one code each (16, 17, 18), while the two GUI keys
  // differ (91 and 92). Keys that come in runs are added by the loops below.
  std::vector<TCase> cases = {
      {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_BACKSPACE, 8},
      {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_SPACE, 32},
      {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_EQUALS, 187}, {SDL_SCANCODE_LEFTBRACKET, 219},
      {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_NONUSHASH, 220},
      {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_GRAVE, 192},
      {SDL_SCANCODE_COMMA, 188}, {SDL_SCANCODE_PERIOD, 190}, {SDL_SCANCODE_SLASH, 191},
      {SDL_SCANCODE_CAPSLOCK, 20}, {SDL_SCANCODE_PRINTSCREEN, 44}, {SDL_SCANCODE_SCROLLLOCK, 145},
      {SDL_SCANCODE_PAUSE, 19}, {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_HOME, 36},
      {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_DELETE, 46}, {SDL_SCANCODE_END, 35},
      {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_RIGHT, 39}, {SDL_SCANCODE_LEFT, 37},
      {SDL_SCANCODE_DOWN, 40}, {SDL_SCANCODE_UP, 38}, {SDL_SCANCODE_NUMLOCKCLEAR, 144},
      {SDL_SCANCODE_KP_DIVIDE, 111}, {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_MINUS, 109},
      {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_KP_0, 96},
      {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_NONUSBACKSLASH, 226},
      {SDL_SCANCODE_APPLICATION, 93}, {SDL_SCANCODE_KP_EQUALS, 146}, {SDL_SCANCODE_EXECUTE, 43},
      {SDL_SCANCODE_HELP, 47}, {SDL_SCANCODE_MENU, 93}, {SDL_SCANCODE_SELECT, 41},
      {SDL_SCANCODE_MUTE, 173}, {SDL_SCANCODE_VOLUMEUP, 175}, {SDL_SCANCODE_VOLUMEDOWN, 174},
      {SDL_SCANCODE_KP_COMMA, 108}, {SDL_SCANCODE_INTERNATIONAL1, 193},
      {SDL_SCANCODE_INTERNATIONAL2, 21}, {SDL_SCANCODE_INTERNATIONAL3, 220},
      {SDL_SCANCODE_INTERNATIONAL4, 28}, {SDL_SCANCODE_INTERNATIONAL5, 29}, {SDL_SCANCODE_LANG1, 21},
      {SDL_SCANCODE_LANG2, 25}, {SDL_SCANCODE_SYSREQ, 44}, {SDL_SCANCODE_CANCEL, 3},
      {SDL_SCANCODE_CLEAR, 12}, {SDL_SCANCODE_PRIOR, 33}, {SDL_SCANCODE_RETURN2, 13},
      {SDL_SCANCODE_SEPARATOR, 108}, {SDL_SCANCODE_CRSEL, 247}, {SDL_SCANCODE_EXSEL, 248},
      {SDL_SCANCODE_LCTRL, 17}, {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_LALT, 18},
      {SDL_SCANCODE_LGUI, 91}, {SDL_SCANCODE_RCTRL, 17}, {SDL_SCANCODE_RSHIFT, 16},
      {SDL_SCANCODE_RALT, 18}, {SDL_SCANCODE_RGUI, 92}, {SDL_SCANCODE_MODE, 18},
      {SDL_SCANCODE_AUDIONEXT, 176}, {SDL_SCANCODE_AUDIOPREV, 177}, {SDL_SCANCODE_AUDIOSTOP, 178},
      {SDL_SCANCODE_AUDIOPLAY, 179}, {SDL_SCANCODE_AUDIOMUTE, 173}, {SDL_SCANCODE_MEDIASELECT, 181},
      {SDL_SCANCODE_MAIL, 180}, {SDL_SCANCODE_CALCULATOR, 183}, {SDL_SCANCODE_COMPUTER, 182},
      {SDL_SCANCODE_AC_SEARCH, 170}, {SDL_SCANCODE_AC_HOME, 172}, {SDL_SCANCODE_AC_BACK, 166},
      {SDL_SCANCODE_AC_FORWARD, 167}, {SDL_SCANCODE_AC_STOP, 169}, {SDL_SCANCODE_AC_REFRESH, 168},
      {SDL_SCANCODE_AC_BOOKMARKS, 171}, {SDL_SCANCODE_SLEEP, 95},
  };
  for (int i = 0; i < 26; ++i) cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), static_cast<std::uint16_t>('A' + i)});
  // SDL numbers the digit keys 1 to 9 and then 0, so the zero cannot be part of the run and is
  // added on its own. The keypad follows the same order, with its zero in the list above.
  for (int i = 0; i < 9; ++i) cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), static_cast<std::uint16_t>('1' + i)});
  cases.push_back({SDL_SCANCODE_0, '0'});
  for (int i = 0; i < 9; ++i) cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i), static_cast<std::uint16_t>(97 + i)});
  for (int i = 0; i < 12; ++i) cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), static_cast<std::uint16_t>(112 + i)});
  // F13 to F24 form a second run, because SDL's scancodes do not continue from F12. The key codes
  // do: F12 is 112 + 11 = 123 and F13 is 124.
  for (int i = 0; i < 12; ++i) cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i), static_cast<std::uint16_t>(124 + i)});

  for (const TCase& c : cases) {
    // A keycode made from a scancode holds no character, so the answer has to come from the key's
    // place alone.
    EXPECT_EQ(VirtualKeyOf(KeyOf(c.scancode, SDL_SCANCODE_TO_KEYCODE(c.scancode))), c.vk)
        << SDL_GetScancodeName(c.scancode);
  }
  // The test names every key of the shared table, so a wrong number there shows.
  EXPECT_EQ(cases.size(), PhysicalKeys().size());
}

TEST(SdlKeysTest, KeypadKeysWithNumLockOffAreTheEditingKeys) {
  // With Num Lock off the digits and the decimal point change their meaning, but plus and Enter
  // keep the codes they have with it on.
  const struct {
    SDL_Scancode scancode;
    std::uint16_t vk;
  } cases[] = {
      {SDL_SCANCODE_KP_0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_END},   {SDL_SCANCODE_KP_2, VK_DOWN},
      {SDL_SCANCODE_KP_3, VK_NEXT},   {SDL_SCANCODE_KP_4, VK_LEFT},  {SDL_SCANCODE_KP_5, VK_CLEAR},
      {SDL_SCANCODE_KP_6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_HOME},  {SDL_SCANCODE_KP_8, VK_UP},
      {SDL_SCANCODE_KP_9, VK_PRIOR},  {SDL_SCANCODE_KP_PERIOD, VK_DELETE},
      {SDL_SCANCODE_KP_PLUS, VK_ADD}, {SDL_SCANCODE_KP_ENTER, VK_RETURN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyOf(KeyOf(c.scancode, SDL_SCANCODE_TO_KEYCODE(c.scancode), KMOD_NONE)), c.vk)
        << SDL_GetScancodeName(c.scancode);
  }
}

TEST(SdlKeysTest, LettersFollowTheLayoutAndOtherKeysTheirPlace) {
  // The character the layout gives is tried first: a letter, or a mark such as the comma that has
  // a key code of its own, wins over the place. Where the character settles nothing, as with the
  // ampersand or the o-umlaut, the US key at that place decides. A letter is enough even when the
  // scancode is unknown.
  const struct {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    std::uint16_t vk;
  } cases[] = {
      {"French A on the US Q key", SDL_SCANCODE_Q, SDLK_a, 'A'},
      {"French M on the US semicolon key", SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},
      {"French comma on the US M key", SDL_SCANCODE_M, SDLK_COMMA, 188},
      {"French ampersand on the 1 key", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
      {"Dvorak quote on the US Q key", SDL_SCANCODE_Q, SDLK_QUOTE, 222},
      {"German o-umlaut on the US semicolon key", SDL_SCANCODE_SEMICOLON, 0xF6, 186},
      {"a key the table lacks", SDL_SCANCODE_POWER, SDLK_POWER, VK_NONE},
      {"a key SDL cannot place", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, VK_NONE},
      {"a letter SDL cannot place", SDL_SCANCODE_UNKNOWN, SDLK_q, 'Q'},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(KeyOf(c.scancode, c.sym)), c.vk) << c.what;
}

TEST(SdlKeysTest, ModifiersAndControlCharacters) {
  // Left and right modifiers count alike, and the fields stand for Shift, Ctrl and Alt in that
  // order. Num Lock, set in the next line, leaves no trace.
  EXPECT_EQ(ShiftStateOf(KMOD_LSHIFT | KMOD_RALT), (TShiftState{true, false, true}));
  EXPECT_EQ(ShiftStateOf(KMOD_RCTRL | KMOD_NUM), (TShiftState{false, true, false}));
  EXPECT_EQ(ControlCharacterOf(VK_RETURN), 13);
  EXPECT_EQ(ControlCharacterOf(VK_BACK), 8);
  // Zero means that the key has no control character.
  EXPECT_EQ(ControlCharacterOf('A'), 0);
}

// Sets an environment variable for one scope and puts the old value back.
class TScopedEnv {
 public:
  // A null value removes the variable for the scope; an empty string would leave it set.
  TScopedEnv(const char* name, const char* value) : Name(name) {
    // The old text is copied before the variable changes, because the pointer from getenv may not
    // survive a call to setenv.
    if (const char* old = std::getenv(name)) Old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // This runs on every way out of the scope, including a failed assertion that returns early, so
  // one test's settings do not leak into the next.
  ~TScopedEnv() {
    if (Old) {
      setenv(Name.c_str(), Old->c_str(), 1);
    } else {
      // A variable that did not exist before is removed again, not left behind as an empty one.
      unsetenv(Name.c_str());
    }
  }

 private:
  // An own copy, since the destructor needs the name after the constructor's argument may be gone.
  std::string Name;
  // Without a value the variable was not set at all, which is different from being set to an empty
  // string.
  std::optional<std::string> Old;
};

TEST(SdlBackendTest, WithoutADisplayItSaysSoInsteadOfShowingNothing) {
  TScopedEnv display("DISPLAY", nullptr);
  TScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  // The driver variable has to go as well: a driver asked for by name is accepted without a
  // display, and then nothing would be thrown.
  TScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  try {
    CreateSdlBackend();
    FAIL() << "a backend without a display was made";
  } catch (const Exception& error) {
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the message begins with these words.
    EXPECT_EQ(error.Message().rfind("no display", 0), 0u) << error.Message();
  }
}

TEST(SdlBackendTest, ADriverAskedForByNameIsAccepted) {
  // Declared before the backend and therefore destroyed after it, so the driver setting holds for
  // the backend's whole life.
  TScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  auto backend = CreateSdlBackend();
  TWindowOptions options;
  options.ClientWidth = 40;
  options.ClientHeight = 30;
  TBackendWindow window = backend->CreateWindow(options);
  EXPECT_NE(window, 0u);
  // Posted calls wake a waiting loop and come back as events.
  bool ran = false;
  // The function writes to a local variable by reference, so it has to run before this test
  // returns.
  backend->Post([&] { ran = true; });
  // No timer limits this wait; without something in the queue it would not come back.
  EXPECT_EQ(backend->WaitEvent(UINT64_MAX), TWaitResult::Ready);
  TBackendEvent event;
  // The whole queue is emptied, as creating the window may have put other events before the posted
  // one.
  while (backend->PollEvent(event)) {
    // The posted function travels inside the event, and it is up to the loop that takes the event
    // to run it.
    if (event.Kind == TEventKind::Posted) event.Call();
  }
  EXPECT_TRUE(ran);
  backend->DestroyWindow(window);
}

// Keys without a place in the game's tables still reach the window: the
// game's "any key" reactions depend on it.
TEST(SdlBackendTest, EveryKeyPressReachesTheWindow) {
  TScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  auto backend = CreateSdlBackend();
  TWindowOptions options;
  options.ClientWidth = 40;
  options.ClientHeight = 30;
  const TBackendWindow window = backend->CreateWindow(options);
  TBackendEvent drained;
  // Takes away whatever creating the window queued, so that the second loop starts with the keys
  // pushed below.
  while (backend->PollEvent(drained)) {
  }
  // The first two keys are in the shared table; the power key is not.
  for (SDL_Scancode scancode : {SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_POWER}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // The backend's window number is used as SDL's own window id, which is how the event finds its
    // window.
    e.key.windowID = window;
    e.key.keysym = KeyOf(scancode, SDL_SCANCODE_TO_KEYCODE(scancode));
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
  }
  std::vector<std::uint16_t> keys;
  TBackendEvent event;
  while (backend->PollEvent(event)) {
    if (event.Kind == TEventKind::KeyDown && event.Window == window) keys.push_back(event.Key);
  }
  // The presses arrive in the order they were pushed, and the power key comes through as VK_NONE;
  // dropping it in translation would leave the list one short.
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{VK_CAPITAL, VK_MULTIPLY, VK_NONE}));
  backend->DestroyWindow(window);
}

}  // namespace
