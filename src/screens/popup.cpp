/*
 * Gives every dialog its shared behaviour: a scaled frame at the room's centre, an age counted in
 * frames, and presses that close it. The age, the frame count minus madeInFrame_, drives both the
 * input guard and the opening zoom. The closing test and the button's place come from frameBox, so
 * a derived kind that changes frameYscale moves them together. Both closing rules go through
 * close(), which runs onClose before destroy.
 */
#include "screens/popup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "presentation/palette.h"
#include "presentation/view_scaler.h"
#include "records/sound_switch.h"
#include "screens/buttons.h"
#include "text/translator.h"

namespace {
constexpr double kDimAlpha = 0.3;
constexpr double kButtonXscale = 12, kButtonYscale = 5;
constexpr double kButtonSide = 32;  // the panel image's side at scale 1
}  // namespace

void Popup::onCreate() {
  Runtime& r = runtime();
  x = r.roomWidth() / 2.0;
  y = r.roomHeight() / 2.0;
  depth = kDepth;
  sprite = r.graphics().sprite("Spr_Popup");
  frameXscale = frameYscale = kFrameScale;
  color = colors().c1;
  inputGuard = kInputGuard;
  // Made between frames (at a screen's start) it lives first in the frame that comes next,
  // which is the frame count by then.
  madeInFrame_ = r.frameCount();
  text.clear();
  text_button.clear();
}

Rect Popup::frameBox() const {
  Graphics& g = runtime().graphics();
  const double w = g.spriteWidth(sprite), h = g.spriteHeight(sprite);
  const double ox = g.spriteOriginX(sprite), oy = g.spriteOriginY(sprite);
  // A negative scale still gives a box of positive size, which the inside test in onStep relies
  // on.
  const double ax = std::fabs(frameXscale), ay = std::fabs(frameYscale);
  return {x - ox * ax, y - oy * ay, w * ax, h * ay};
}

void Popup::dumpFields(nlohmann::ordered_json& out) const {
  out["text"] = text;
  out["text_button"] = text_button;
  out["color"] = colorToJson(color);
  out["input_guard"] = inputGuard;
  const Rect box = frameBox();
  out["frame"] = {{"x", box.x}, {"y", box.y}, {"w", box.w}, {"h", box.h}};
}

bool Popup::guarded() const {
  return runtime().frameCount() - madeInFrame_ < static_cast<std::uint64_t>(kInputGuard);
}

double Popup::openingScale() const {
  const double age = static_cast<double>(runtime().frameCount() - madeInFrame_);
  const double t = std::clamp(age / kOpeningFrames, 0.0, 1.0);
  // Cubic ease-out. At age 6, t is 0.5, eased is 0.875 and the scale is 0.7 + 0.3 * 0.875 =
  // 0.9625; from age 12 the clamp holds it at 1.
  const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
  return kOpeningScale + (1 - kOpeningScale) * eased;
}

void Popup::onStep() {
  if (closed_) return;
  const std::uint64_t age = runtime().frameCount() - madeInFrame_;
  // Ages 0, 1 and 2 give 2, 1 and 0, so the field already reads 0 in the last guarded frame.
  // Whether a press counts is decided by guarded(), not by this field.
  inputGuard = age + 1 >= kInputGuard ? 0 : kInputGuard - static_cast<int>(age) - 1;
  guardedThisFrame_ = guarded();
  if (guardedThisFrame_) return;
  Runtime& r = runtime();
  if (!r.input().leftPressed) return;
  const double mx = r.mouseX(), my = r.mouseY();
  const Rect box = frameBox();
  const bool outside = !(mx >= box.x && mx <= box.x + box.w && my >= box.y && my <= box.y + box.h);
  // The reach of 200 runs past the frame's bottom edge, which is 150 below the button's centre: a
  // press 40 under the frame is 190 away. Such a press is outside as well, so the button is tested
  // first and the click still sounds.
  const bool onButton = !text_button.empty() && std::hypot(mx - buttonX(), my - buttonY()) < kButtonReach;
  if (onButton) {
    Sound_Adapter_play(kSoundClick);
    close();
  } else if (outside) {
    close();
  }
}

void Popup::close() {
  if (closed_) return;
  // Set before onClose, so a close() called from within the reaction returns at once instead of
  // running it again.
  closed_ = true;
  onClose();
  destroy();
}

void Popup::onCleanUp() {
  // Ending with the screen is not closing: the reaction to closing does not run.
  closed_ = true;
}

void Popup::onDraw() {
  Graphics& g = runtime().graphics();
  g.setColor(color);
  g.setAlpha(kDimAlpha);
  // Drawn before the zoom is set, so the dimming covers the whole view while the frame is still
  // growing.
  g.rectangle(ViewScaler_getLeft(), ViewScaler_getTop(), ViewScaler_getRight(), ViewScaler_getBottom(),
              false);
  // The frame and all the popup draws after it grow into place.
  applyOpeningZoom(g);
  g.setAlpha(1);
  g.drawSprite(sprite, 0, x, y, frameXscale, frameYscale);
  const Rect box = frameBox();
  g.setColor(color);
  g.text(x, box.y + kTitleBelowTop, text, Font::Font_50, HAlign::Center, VAlign::Middle);
  if (!text_button.empty()) {
    g.drawSprite(g.sprite("Spr_9slice"), 0, buttonX(), buttonY(), kButtonXscale, kButtonYscale, 0, color);
    drawWhiteText(g, buttonX(), buttonY(), text_button, Font::Font_50);
  }
}

int Popup::rowUnder(double px, double py, int rows) const {
  if (px < frameLeft() || px > frameRight()) return -1;
  for (int row = 0; row < rows; ++row)
    if (std::abs(py - rowLineY(row)) < kRowReach) return row;
  return -1;
}

void Popup::drawRow(Graphics& g, int row, SpriteId icon, int frame, const std::string& label) const {
  const double ry = rowLineY(row);
  drawCentered(g, g.sprite("Spr_9slice"), 0, rowIconX(), ry, 3, 3, 0, color);
  drawCentered(g, icon, frame, rowIconX(), ry);
  g.setAlpha(1);
  g.setColor(color);
  g.text(rowIconX() + 100, ry, label, Font::Font_50, HAlign::Left, VAlign::Middle);
}

FocusTarget Popup::rowTarget(int row) {
  const double left = rowIconX() - 60, right = frameRight() - 60;
  return {this, "row" + std::to_string(row), Rect{left, rowLineY(row) - 60, right - left, 120}, false};
}

std::vector<FocusTarget> Popup::focusTargets() {
  if (text_button.empty()) return {};
  // The drawn panel's size, 12 * 32 = 384 by 5 * 32 = 160. The box is centred on the button, so
  // Enter's press lands within kButtonReach.
  const double w = kButtonXscale * kButtonSide, h = kButtonYscale * kButtonSide;
  return {{this, "button", Rect{buttonX() - w / 2, buttonY() - h / 2, w, h}, false}};
}

bool ItsPopupOn() {
  return rt().count<Popup>() > 0;
}
