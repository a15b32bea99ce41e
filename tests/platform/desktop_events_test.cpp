/*
 * Checks the way from an SDL event to the game's input in its two steps: translateEvent turns an
 * SDL_Event into a DesktopEvent, and applyToInput writes that into an InputState. The events are
 * built by hand, so neither step needs a window or an event queue. The last two tests cover plain
 * arithmetic for the window: its starting size and the conversion of its icon's pixels.
 */
#include "platform/desktop/desktop_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/desktop_window.h"

namespace {

// SDL_Event is a union, so the type decides which member a reader may look at; each of these
// builders sets the type together with the member that belongs to it.
SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x, e.motion.y = y;
  return e;
}

SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = which;
  e.button.x = x, e.button.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  // The keycode is filled in and the scancode is not, so the translation is expected to go by the
  // keycode.
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The key defaults to -1 because an event without a key is expected to carry that value, the same
// one that stands for a key the game does not know.
DesktopEvent expected(DesktopEvent::Kind kind, DesktopEvent::Button b = DesktopEvent::Button::None,
                      double x = 0, double y = 0, int k = -1) {
  DesktopEvent d;
  d.kind = kind, d.button = b, d.x = x, d.y = y, d.key = k;
  return d;
}

}  // namespace

TEST(DesktopEvents, TranslatesSdlEventsIntoTheGamesTerms) {
  using K = DesktopEvent::Kind;
  using B = DesktopEvent::Button;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Two key rows are easy to confuse. A repeat of a held key must come out as Other, which
  // applyToInput ignores, so holding a key counts as one press. An unknown key still comes out as
  // KeyDown, with -1 as its key.
  struct Case {
    std::string what;
    SDL_Event event;
    DesktopEvent out;
  };
  // Positions come in window coordinates and go out in the drawing's pixels (a ratio of 2).
  const std::vector<Case> cases = {
      {"quit", quit, expected(K::Quit)},
      {"resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), expected(K::Reshaped)},
      {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), expected(K::Uncovered)},
      {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), expected(K::Uncovered)},
      {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), expected(K::Window)},
      {"motion", motion(10, 20), expected(K::Pointer, B::None, 20, 40)},
      {"left down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4), expected(K::Press, B::Left, 6, 8)},
      {"left up", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6), expected(K::Release, B::Left, 10, 12)},
      {"right down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), expected(K::Press, B::Right, 2, 2)},
      {"middle up", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 7, 8),
       expected(K::Release, B::Other, 14, 16)},
      {"key down", key(SDL_KEYDOWN, SDLK_LEFT), expected(K::KeyDown, B::None, 0, 0, kKeyLeft)},
      {"key held (repeat)", key(SDL_KEYDOWN, SDLK_LEFT, true), expected(K::Other)},
      {"key up", key(SDL_KEYUP, SDLK_z), expected(K::KeyUp, B::None, 0, 0, 'Z')},
      {"unknown key", key(SDL_KEYDOWN, SDLK_F3), expected(K::KeyDown, B::None, 0, 0, -1)},
      {"typed text", text, expected(K::Other)},
      {"wheel", wheel, expected(K::Other)},
  };
  for (const Case& c : cases) EXPECT_EQ(translateEvent(c.event, 2.0), c.out) << c.what;
}

TEST(DesktopEvents, KeysOfSdlAreTheGamesKeys) {
  // SDL's letter keycodes are the lowercase characters, while the game's keys are the capitals, so
  // SDLK_a has to become 'A'. Both Shift keys share one game key, and so do the two Enter keys.
  const std::vector<std::pair<SDL_Keycode, int>> keys = {
      {SDLK_a, 'A'},
      {SDLK_z, 'Z'},
      {SDLK_0, '0'},
      {SDLK_9, '9'},
      {SDLK_SPACE, kKeySpace},
      {SDLK_RIGHT, kKeyRight},
      {SDLK_UP, kKeyUp},
      {SDLK_DOWN, kKeyDown},
      {SDLK_LSHIFT, kKeyShift},
      {SDLK_RSHIFT, kKeyShift},
      {SDLK_ESCAPE, kKeyEscape},
      {SDLK_RETURN, kKeyEnter},
      {SDLK_KP_ENTER, kKeyEnter},
      {SDLK_F11, kKeyF11},
      {SDLK_TAB, kKeyTab},
      {SDLK_BACKSPACE, kKeyBackspace},
      {SDLK_F1, -1},
      {SDLK_LCTRL, -1},
  };
  for (const auto& [sdl, game] : keys) EXPECT_EQ(keyFromSdl(sdl), game) << SDL_GetKeyName(sdl);
}

TEST(DesktopEvents, PointerButtonsAndKeysReachTheInput) {
  using K = DesktopEvent::Kind;
  using B = DesktopEvent::Button;
  // One state is carried through the whole test, so each step starts from what the steps before it
  // left behind.
  InputState in;
  applyToInput(expected(K::Pointer, B::None, 30, 40), in);
  EXPECT_EQ(in.windowX, 30);
  EXPECT_EQ(in.windowY, 40);
  EXPECT_FALSE(in.leftHeld);

  applyToInput(expected(K::Press, B::Left, 50, 60), in);
  EXPECT_EQ(in.windowX, 50);
  EXPECT_TRUE(in.leftHeld && in.leftPressed);
  applyToInput(expected(K::Release, B::Left, 55, 65), in);
  EXPECT_EQ(in.windowY, 65);
  EXPECT_TRUE(!in.leftHeld && in.leftReleased);

  // A middle button moves the pointer and holds nothing.
  in.newFrame();
  applyToInput(expected(K::Press, B::Other, 1, 2), in);
  EXPECT_EQ(in.windowX, 1);
  // The left press made earlier must also be gone by now, since newFrame has been called since.
  EXPECT_FALSE(in.leftHeld || in.rightHeld || in.leftPressed || in.rightPressed);
  applyToInput(expected(K::Press, B::Right, 3, 4), in);
  EXPECT_TRUE(in.rightHeld && in.rightPressed);

  applyToInput(expected(K::KeyDown, B::None, 0, 0, kKeyEnter), in);
  EXPECT_TRUE(in.held[kKeyEnter] && in.pressed[kKeyEnter]);
  applyToInput(expected(K::KeyUp, B::None, 0, 0, kKeyEnter), in);
  EXPECT_TRUE(!in.held[kKeyEnter] && in.released[kKeyEnter]);
  // -1 cannot index held or pressed, so applyToInput has to sort it out before it touches them.
  applyToInput(expected(K::KeyDown, B::None, 0, 0, -1), in);  // a key the game does not know

  // The window's own events leave the input alone.
  const InputState before = in;
  for (K kind : {K::Quit, K::Reshaped, K::Uncovered, K::Window, K::Other}) {
    // The event carries a button, a far-off position and a known key on purpose: if one of these
    // kinds were handled like a pointer or key event, a compared field would change.
    applyToInput(expected(kind, B::Left, 900, 900, 'A'), in);
    EXPECT_EQ(in.windowX, before.windowX);
    EXPECT_EQ(in.held, before.held);
    EXPECT_EQ(in.leftHeld, before.leftHeld);
  }
}

TEST(DesktopWindow, StartsPortraitAtTheCanvasShape) {
  struct Case {
    int usableW, usableH;
    WindowSize size;
  };
  // The sizes fit 0.92 of the display at 9 to 16, rounded down. For 1920 x 1080 the height
  // decides: 993.6 gives 993, and 993 * 9 / 16 = 558.6 gives 558. For 500 x 1920 the width
  // decides: 460, and 460 * 16 / 9 = 817.8 gives 817.
  const Case cases[] = {
      {1920, 1080, {558, 993}},  // a landscape display: as tall as it allows
      {1280, 1024, {529, 942}},  // 0.92 of 1024 is 942
      {500, 1920, {460, 817}},   // a narrow one: as wide as it allows
      {720, 1280, {662, 1177}},  // the fallback when the display's bounds are unknown
  };
  for (const Case& c : cases) {
    const WindowSize s = portraitWindowSize(c.usableW, c.usableH);
    EXPECT_EQ(s, c.size) << c.usableW << " x " << c.usableH;
    EXPECT_LE(s.w, c.usableW);
    EXPECT_LE(s.h, c.usableH);
  }
}

TEST(DesktopWindow, IconPixelsLoseTheirPremultiplication) {
  // Each colour channel is scaled by 255 / alpha and rounded to nearest: 0x40 at alpha 0x80 is 64
  // * 255 / 128 = 127.5, which becomes 0x80. At alpha 0 there is nothing to divide by, so that
  // pixel needs its own case.
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0xFFFFFFFFu, 0xFFFFFFFFu},                              // opaque stays as it is
      {0xFF102030u, 0xFF102030u}, {0x00000000u, 0x00000000u},  // fully clear is black and clear
      {0x80808080u, 0x80FFFFFFu},                              // half-clear white
      {0x80400000u, 0x80800000u},                              // half-clear red at half strength
      {0x01010101u, 0x01FFFFFFu},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(straightArgb(in), out) << std::hex << in;
}
