/*
 * Gives the screens their shared drawing helpers and image buttons. A button looks up its sprites
 * once in onCreate; after that one box, computed from position, sprite size and scale, serves both
 * the fallback drawing and the press area. A derived kind sets iconName before calling the base
 * onCreate, which resolves it, and changes scale or tint after that call, as the base may
 * overwrite them.
 */
#include "screens/buttons.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "presentation/palette.h"
#include "records/sound_switch.h"
#include "screens/popup.h"

// A box at x 100, 120 wide, becomes x 88, 144 wide: the centre stays at 160. Each axis is widened
// separately, and a larger side is left alone.
Rect touchArea(Rect box) {
  if (box.w < kTouchTarget) {
    box.x -= (kTouchTarget - box.w) / 2;
    box.w = kTouchTarget;
  }
  if (box.h < kTouchTarget) {
    box.y -= (kTouchTarget - box.h) / 2;
    box.h = kTouchTarget;
  }
  return box;
}

SpriteId screenSprite(std::string_view name) {
  return name.empty() ? 0 : rt().graphics().sprite(name);
}

void drawCentered(Graphics& g, SpriteId s, int frame, double x, double y, double xs, double ys, double angle,
                  Color tint, double alpha) {
  if (!s) return;
  // Moves the draw point by the scaled distance from the sprite's centre to its origin. With the
  // origin at the left edge of a sprite 100 wide, ox is -50 at scale 1, so the middle lands on x.
  const double ox = (g.spriteOriginX(s) - g.spriteWidth(s) / 2) * xs;
  const double oy = (g.spriteOriginY(s) - g.spriteHeight(s) / 2) * ys;
  g.drawSprite(s, frame, x + ox, y + oy, xs, ys, angle, tint, alpha);
}

void drawWhiteText(Graphics& g, double x, double y, std::string_view text, Font font, HAlign h, VAlign v) {
  g.setColor(colors_basic::white);
  g.setAlpha(1);
  g.setTextShadow(true);
  g.text(x, y, text, font, h, v);
  // The shadow is a setting of the graphics object, so it is turned off again for the text drawn
  // next.
  g.setTextShadow(false);
}

void ScreenImage::onCreate() {
  sprite = screenSprite(imageName());
}

std::optional<Rect> ScreenImage::imageBox() const {
  Graphics& g = runtime().graphics();
  // A mirrored image has a negative scale; the absolute value keeps the box's size positive.
  const double w = (sprite ? g.spriteWidth(sprite) : kPanelSide) * std::abs(imageXscale);
  const double h = (sprite ? g.spriteHeight(sprite) : kPanelSide) * std::abs(imageYscale);
  return Rect{x - w / 2, y - h / 2, w, h};
}

std::optional<Rect> ScreenImage::pressArea() const {
  return touchArea(*imageBox());
}

void ScreenImage::drawImage() {
  Graphics& g = runtime().graphics();
  if (sprite) {
    drawCentered(g, sprite, imageIndex, x, y, imageXscale, imageYscale, 0, imageBlend, imageAlpha);
    return;
  }
  const Rect b = *imageBox();
  g.setColor(imageBlend);
  g.setAlpha(imageAlpha);
  g.rectangle(b.x, b.y, b.x + b.w, b.y + b.h, false);
  g.setAlpha(1);
}

void ScreenImage::onDraw() {
  drawImage();
}

void ScreenImage::dumpFields(nlohmann::ordered_json& out) const {
  out["tint"] = colorToJson(imageBlend);
  out["scale"] = nlohmann::ordered_json::array({imageXscale, imageYscale});
}

void Button_Icon::dumpFields(nlohmann::ordered_json& out) const {
  ScreenImage::dumpFields(out);
  out["icon"] = iconName;
}

void Button_Icon::onCreate() {
  ScreenImage::onCreate();
  // At this scale the fallback panel is 120 a side, which pressArea still grows to 144.
  imageXscale = imageYscale = 4;
  icon = screenSprite(iconName);
}

void Button_Icon::onDraw() {
  drawImage();
  drawCentered(runtime().graphics(), icon, 0, x, y);
}

void Button_Icon::onPressedOnImage() {
  if (!ItsPopupOn()) Sound_Adapter_play(kSoundClick);
  onPress();
}

void Parent_image_Centered::onCreate() {
  ScreenImage::onCreate();
  // A colour the derived kind chose before calling this is kept.
  if (!color) color = colors_basic::white;
  icon = screenSprite(iconName);
}

void Parent_image_Centered::onDraw() {
  drawImage();
  drawCentered(runtime().graphics(), icon, 0, x, y, 1, 1, 0, color.value_or(colors_basic::white), 1);
}

void Parent_image_Centered::dumpFields(nlohmann::ordered_json& out) const {
  ScreenImage::dumpFields(out);
  out["icon"] = iconName;
  out["color"] = colorToJson(color.value_or(colors_basic::white));
}
