#pragma once
#include "platform/core/runtime.h"

union SDL_Event;
class CairoGraphics;
class DesktopServices;
class DesktopWindow;
class FileLog;

// The game's loop in its window: fixed steps of 1/60 s, the window's events between them, each
// new frame shown. Between steps it sleeps until the next is due or an event comes; a frame that
// shows what the last one showed is neither drawn nor presented. While a dialog waits for its
// answer, the dialog's own pump keeps the window drawn and its events flowing.
class DesktopLoop {
 public:
  DesktopLoop(Runtime& runtime, DesktopWindow& window, CairoGraphics& graphics, DesktopServices& services,
              FileLog& log);
  DesktopLoop(const DesktopLoop&) = delete;
  DesktopLoop& operator=(const DesktopLoop&) = delete;

  // Runs until the window is closed, the game quits or, with `frames` above 0, that many
  // frames ran.
  void run(int frames);

 private:
  // One event: to the window (closing, reshaping, uncovering), else to a dialog that shows,
  // else past a shown advertisement, else to the game's input.
  void handle(const SDL_Event& e);
  void drainEvents();
  // One turn of a dialog that waits: the window redrawn and shown, events handled; false once
  // the window is closed.
  bool dialogTurn();

  Runtime& runtime_;
  DesktopWindow& window_;
  CairoGraphics& graphics_;
  DesktopServices& services_;
  FileLog& log_;
  bool running_ = true;
};
