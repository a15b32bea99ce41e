/*
 * Turns SDL's events into the game's terms in two separate steps. translateEvent maps one event to
 * a plain value and changes nothing else; applyToInput writes such a value into the runtime's
 * input. Between the two, a caller can inspect the value and keep it from the input.
 */
#include "platform/desktop/desktop_events.h"

#include <SDL.h>

// Letters and digits become their ASCII codes, letters in upper case: SDLK_c lies two past SDLK_a
// and gives 'C'. The game cannot tell the left Shift from the right one.
int keyFromSdl(std::int32_t k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  switch (k) {
    case SDLK_SPACE:
      return kKeySpace;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return kKeyShift;
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_F11:
      return kKeyF11;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    default:
      return -1;
  }
}

namespace {

DesktopEvent::Button buttonOf(std::uint8_t b) {
  if (b == SDL_BUTTON_LEFT) return DesktopEvent::Button::Left;
  if (b == SDL_BUTTON_RIGHT) return DesktopEvent::Button::Right;
  return DesktopEvent::Button::Other;
}

}  // namespace

DesktopEvent translateEvent(const SDL_Event& e, double ratio) {
  using Kind = DesktopEvent::Kind;
  DesktopEvent out;
  switch (e.type) {
    case SDL_QUIT:
      out.kind = Kind::Quit;
      break;
    case SDL_WINDOWEVENT:
      out.kind = Kind::Window;
      // Window is the fallback that these two checks refine, so an unlisted window event never
      // ends up as Other.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.kind = Kind::Reshaped;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        out.kind = Kind::Uncovered;
      break;
    case SDL_MOUSEMOTION:
      out.kind = Kind::Pointer;
      // With a ratio of 2, x = 100 in the window is pixel 200 of the drawing.
      out.x = e.motion.x * ratio;
      out.y = e.motion.y * ratio;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release;
      out.button = buttonOf(e.button.button);
      out.x = e.button.x * ratio;
      out.y = e.button.y * ratio;
      break;
    case SDL_KEYDOWN:
      // A repeat leaves the kind at Other, which applyToInput ignores.
      if (e.key.repeat) break;  // a held key is one press
      out.kind = Kind::KeyDown;
      out.key = keyFromSdl(e.key.keysym.sym);
      break;
    case SDL_KEYUP:
      out.kind = Kind::KeyUp;
      out.key = keyFromSdl(e.key.keysym.sym);
      break;
    default:
      break;
  }
  return out;
}

void applyToInput(const DesktopEvent& e, InputState& in) {
  using Kind = DesktopEvent::Kind;
  switch (e.kind) {
    case Kind::Pointer:
      in.windowX = e.x;
      in.windowY = e.y;
      return;
    case Kind::Press:
    case Kind::Release:
      // A button event carries its own position, so the pointer is right even if no motion came
      // first.
      in.windowX = e.x;
      in.windowY = e.y;
      if (e.button == DesktopEvent::Button::Left) in.setLeft(e.kind == Kind::Press);
      if (e.button == DesktopEvent::Button::Right) in.setRight(e.kind == Kind::Press);
      return;
    case Kind::KeyDown:
      in.pressKey(e.key);
      return;
    case Kind::KeyUp:
      in.releaseKey(e.key);
      return;
    default:
      return;
  }
}
