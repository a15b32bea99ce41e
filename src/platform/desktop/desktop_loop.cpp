/*
 * Drives the game in its window. run handles the waiting events, runs the steps that are due,
 * shows the result and then sleeps until the next step or event. handle decides who gets each
 * event. running_ is the shared stop flag: clearing it ends run and also makes dialogTurn tell a
 * waiting dialog to give up.
 */
#include "platform/desktop/desktop_loop.h"

#include <SDL.h>

#include <cmath>

#include "platform/desktop/desktop_events.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/graphics_cairo.h"

DesktopLoop::DesktopLoop(Runtime& runtime, DesktopWindow& window, CairoGraphics& graphics,
                         DesktopServices& services, FileLog& log)
    : runtime_(runtime), window_(window), graphics_(graphics), services_(services), log_(log) {
  // The pump keeps this, so no dialog may wait through it once the loop is gone.
  services_.dialogs().setPump([this] { return dialogTurn(); });
  window_.lendPixels(graphics_);
}

void DesktopLoop::handle(const SDL_Event& e) {
  using Kind = DesktopEvent::Kind;
  const DesktopEvent event = translateEvent(e, window_.pixelRatio());
  switch (event.kind) {
    case Kind::Quit:
      running_ = false;
      return;
    case Kind::Reshaped:
      // The view refits to the window's new shape at once (resizing, F11).
      runtime_.noticeHostShape();
      return;
    case Kind::Uncovered:
      window_.uncovered();
      return;
    case Kind::Window:
      return;
    default:
      break;
  }
  // A dialog gets the raw SDL event, since typed text and key repeats translate to Other.
  OverlayDialogs& dialogs = services_.dialogs();
  if (dialogs.active()) {
    dialogs.handleEvent(e);
    return;
  }
  // A shown advertisement covers the game: no press reaches the game until it closes (a
  // release still does, so a button held when the ad began is let go).
  SimulatedSdks& sdks = services_.sdks();
  if (sdks.adShowing() && (event.kind == Kind::Press || event.kind == Kind::Pointer)) {
    if (event.kind == Kind::Press && event.button == DesktopEvent::Button::Left)
      sdks.pressAd(event.x, event.y);
    return;
  }
  if (event.kind == Kind::KeyDown && event.key == kKeyF11) window_.setFullscreen(!window_.fullscreen());
  applyToInput(event, runtime_.input());
}

void DesktopLoop::drainEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

bool DesktopLoop::dialogTurn() {
  drainEvents();
  if (!running_) return false;
  runtime_.redraw();
  window_.show(graphics_, log_);
  SDL_Event e;
  // The wait removes the event from the queue, so it must be handled here or it is lost.
  if (SDL_WaitEventTimeout(&e, 10)) handle(e);
  return running_;
}

void DesktopLoop::run(int frames) {
  Clock& clock = services_.clock();
  const double step = 1.0 / Runtime::kFrameRate;
  double next = clock.seconds();
  int framesRun = 0;
  while (running_) {
    drainEvents();
    if (!running_) break;
    double now = clock.seconds();
    // At 60 steps a second, 0.1 s behind runs about six steps in a row; 1 s behind drops the lost
    // time and runs one.
    if (now - next > 0.25) next = now;  // after a stall, do not race to catch up
    while (now >= next && running_) {
      runtime_.frame();
      next += step;
      ++framesRun;
      if (frames > 0 && framesRun >= frames) {
        running_ = false;
        break;
      }
    }
    window_.show(graphics_, log_);
    if (!running_) break;
    const double wait = next - clock.seconds();
    SDL_Event e;
    // Rounded up, so 16.2 ms waits 17: rounding down would wake before the step is due.
    if (wait > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000)))) handle(e);
  }
}
