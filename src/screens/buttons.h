#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/entity.h"
#include "records/sound_switch.h"

// The least a control's press area spans either way: 48 dp when the canvas fills a phone 360 dp
// wide. What a control draws may be smaller; its press area grows about its centre.
inline constexpr double kTouchTarget = 144;

// `box` grown about its centre to at least kTouchTarget each way.
Rect touchArea(Rect box);

// The sprite of that name, or 0. Kinds look their sprites up once, when they are made.
SpriteId screenSprite(std::string_view name);

// Draws a frame of a sprite centred on (x, y), whatever the sprite's own origin.
void drawCentered(Graphics& g, SpriteId s, int frame, double x, double y, double xs = 1, double ys = 1,
                  double angle = 0, Color tint = colors_basic::white, double alpha = 1);

// White text on a palette fill (a header, a button, a tile), over a soft dark shadow so it reads
// on the lighter palettes too.
void drawWhiteText(Graphics& g, double x, double y, std::string_view text, Font font,
                   HAlign h = HAlign::Center, VAlign v = VAlign::Middle);

// A button or tile drawn from its own image (the white rounded panel unless a kind names
// another) at its scale and pressed on that image. Its box is centred on its position; while
// the art has no such image it keeps the panel's size, so the button can still be pressed.
class ScreenImage : public Entity {
 public:
  static constexpr double kPanelSide = 30;  // the panel's side at scale 1

  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;
  std::optional<Rect> imageBox() const override;
  // The image box grown to a touch target.
  std::optional<Rect> pressArea() const override;

 protected:
  // The own image's sprite name; the panel by default.
  virtual std::string_view imageName() const { return "Spr_Button"; }
  // Draws the own image in its tint.
  void drawImage();
};

// An icon button: its own image at 4 x 4 in its tint (the image blend) and its `icon` over it
// in the icon's own colours. A press on the image clicks unless a popup is open; the kinds add
// their own action in onPress, which runs after that whether a popup is open or not.
class Button_Icon : public ScreenImage {
 public:
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;
  void onPressedOnImage() override;

  SpriteId icon = 0;
  std::string iconName;

 protected:
  virtual void onPress() {}
};

// A button whose icon takes its `color` (white unless set) over its own image; no press
// behaviour of its own.
class Parent_image_Centered : public ScreenImage {
 public:
  void onCreate() override;
  void onDraw() override;
  void dumpFields(nlohmann::ordered_json& out) const override;

  SpriteId icon = 0;
  std::string iconName;
  std::optional<Color> color;
};
