#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/color.h"
#include "platform/core/entity.h"

// One thing the keyboard's focus can stand on and press: an entity, or a part of one (a popup's
// row or button). Enter presses at the centre of `box`, and the ring goes round it.
struct FocusTarget {
  Entity* entity = nullptr;
  std::string part;  // "" for the whole entity
  Rect box;          // world units
  bool round = false;
};

// Every dialog of the game: a large white frame in the middle of the canvas over a dimmed view,
// a title, an optional button at its foot and content of its own kind. Popups do not capture
// the pointer: screen buttons that must not act under one ask ItsPopupOn when pressed.
//
// A derived kind sets `text` and `text_button` in its own onCreate after calling the base's,
// draws the base first and its own content after it, and reacts to closing in onClose.
class Popup : public Entity {
 public:
  static constexpr int kDepth = -10;
  static constexpr int kInputGuard = 3;          // frames in which no press is tested
  static constexpr double kFrameScale = 28;      // both ways; derived kinds may change the vertical
  static constexpr double kButtonReach = 200;    // a press this near the button's centre hits it
  static constexpr int kOpeningFrames = 12;      // it grows into place over 200 ms
  static constexpr double kOpeningScale = 0.7;   // from this fraction of its size
  static constexpr double kTitleBelowTop = 100;  // the title's centre below the frame's top edge

  std::string_view kind() const override { return "Popup"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  // At the canvas centre, depth -10, `color` from the palette in force, the input guard set.
  void onCreate() override;
  // The closing rules: a press outside the frame closes silently; a press near the button
  // clicks and closes. Nothing is tested while the input guard runs.
  void onStep() override;
  // The dimmed view, the frame, the title and the button.
  void onDraw() override;
  void onCleanUp() override;
  // A popup takes its presses by its own rules, never on its image.
  std::optional<Rect> pressArea() const override { return std::nullopt; }

  // Closes the popup: the reaction to closing runs (once, whatever closed it), then it goes.
  void close();
  bool closed() const { return closed_; }
  // For a derived kind's own presses, after the base's onStep: true when the base tested input
  // this frame (the input guard is over) and did not close the popup.
  bool inputOpen() const { return !closed_ && !guardedThisFrame_; }
  // Whether this frame is one of the popup's first kInputGuard frames. They are counted from the
  // frame the popup was made in, whichever part of a frame made it, so every popup takes its
  // first press in its fourth frame.
  bool guarded() const;
  // How large the popup draws this frame as it opens: kOpeningScale growing to 1, easing out.
  virtual double openingScale() const;
  // Draws what comes next at the popup's opening scale, about its centre.
  void applyOpeningZoom(Graphics& g) const { g.setWorldZoom(openingScale(), x, y); }

  // The scaled frame image's box, in world units.
  Rect frameBox() const;
  double frameTop() const { return frameBox().y; }
  double frameBottom() const { return frameBox().y + frameBox().h; }
  double frameLeft() const { return frameBox().x; }
  double frameRight() const { return frameBox().x + frameBox().w; }
  // The centre of the button: (x, frame bottom - 150).
  double buttonX() const { return x; }
  double buttonY() const { return frameBottom() - 150; }

  // Rows of a popup that holds rows (settings, game options): an icon in a round panel at the
  // left, a label beside it, kRowGap apart from 200 above the centre. A press anywhere along a
  // row inside the frame is that row's.
  static constexpr double kRowReach = 75;  // half a row's height
  static constexpr double kRowGap = 150;
  double rowIconX() const { return frameLeft() + 200; }
  double rowLineY(int row) const { return y - 200 + kRowGap * row; }
  // The row of `rows` a press at (px, py) lies on; -1 for none.
  int rowUnder(double px, double py, int rows) const;
  void drawRow(Graphics& g, int row, SpriteId icon, int frame, const std::string& label) const;
  // Row `row`'s focus target ("row0", "row1", ...): the whole row inside the frame.
  FocusTarget rowTarget(int row);

  // What the keyboard can press in this popup, in reading order: by default its button.
  virtual std::vector<FocusTarget> focusTargets();

  double frameXscale = kFrameScale, frameYscale = kFrameScale;
  Color color;                   // the dimming, the title and the button
  int inputGuard = kInputGuard;  // guarded frames left after this one
  std::string text;              // the title
  std::string text_button;       // the button's label; "" means no button

 protected:
  // The derived kind's reaction to closing. It runs exactly once, by either closing rule; it
  // does not run when the popup ends with its screen.
  virtual void onClose() {}

 private:
  bool closed_ = false;
  bool guardedThisFrame_ = true;
  std::uint64_t madeInFrame_ = 0;
};

// True while at least one popup (of any kind derived from Popup) exists.
bool ItsPopupOn();
