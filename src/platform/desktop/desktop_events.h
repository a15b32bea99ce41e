#pragma once
#include <cstdint>

#include "platform/core/input.h"

union SDL_Event;

// What an event of SDL's means to the game, its positions in pixels of the drawing.
struct DesktopEvent {
  enum class Kind {
    Other,      // nothing for the game itself (typed text, a key held down): a dialog may want it
    Quit,       // the window was closed
    Reshaped,   // the window changed size (resizing, full screen)
    Uncovered,  // the window's pixels must be shown again (exposed, restored)
    Window,     // any other event of the window, for nobody
    Pointer,    // the pointer moved
    Press,      // a button went down at (x, y)
    Release,    // a button came up at (x, y)
    KeyDown,    // a key went down (not its repeats); key -1 for one the game does not know
    KeyUp,
  };
  enum class Button { None, Left, Right, Other };
  Kind kind = Kind::Other;
  Button button = Button::None;
  double x = 0, y = 0;
  int key = -1;
  friend bool operator==(const DesktopEvent&, const DesktopEvent&) = default;
};

// SDL's key code to the game's key; -1 for one the game does not read.
int keyFromSdl(std::int32_t sdlKey);

// The event in the game's terms; pixelRatio turns SDL's window coordinates into pixels.
DesktopEvent translateEvent(const SDL_Event& e, double pixelRatio);

// A pointer, button or key event onto the runtime's input; any other kind changes nothing.
void applyToInput(const DesktopEvent& e, InputState& in);
