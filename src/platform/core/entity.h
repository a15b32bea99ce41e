#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/camera.h"
#include "platform/core/color.h"
#include "platform/core/graphics.h"

class Runtime;
struct AsyncEvent;  // platform/core/async_event.h

inline constexpr int kAlarmCount = 12;

// The base of every entity kind. Handlers are virtual and empty by default; the default draw
// draws the entity's sprite, if it has one.
class Entity {
 public:
  Entity();
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // The kind's name as the game knows it ("Game_Node"); also what the headless dump prints.
  virtual std::string_view kind() const = 0;
  // The kind's own fields for the headless dump, under their own names.
  virtual void dumpFields(nlohmann::ordered_json& out) const {}

  virtual void onCreate() {}
  virtual void onStep() {}
  virtual void onDraw();
  virtual void onDrawEnd() {}
  virtual void onDrawGui() {}
  virtual void onAlarm(int index) {}
  virtual void onLeftPressed() {}
  virtual void onLeftReleased() {}
  virtual void onLeftHeld() {}
  virtual void onRightPressed() {}
  virtual void onRightReleased() {}
  virtual void onRightHeld() {}
  // A left press that began in this entity's press area. Where the areas of several entities
  // hold the press, only the one whose area's centre lies nearest the press hears it.
  virtual void onPressedOnImage() {}
  virtual void onCleanUp() {}
  virtual void onAsync(const AsyncEvent& event) {}
  // Persistent entities hear every screen start after the screen's own entities exist.
  virtual void onRoomStart() {}

  // The image box in world units: the sprite's frame placed by its origin, scale and position.
  // Kinds that draw themselves without a sprite may give a box of their own.
  virtual std::optional<Rect> imageBox() const;
  // Where a press must begin to reach onPressedOnImage: the image box unless the kind widens it
  // (a touch target larger than its drawing) or takes no presses on its image (none).
  virtual std::optional<Rect> pressArea() const { return imageBox(); }

  // Marks the entity: iteration skips it at once, clean-up runs once, memory goes at frame end.
  void destroy();
  bool alive() const { return !destroyed_; }
  std::uint64_t serial() const { return serial_; }
  Runtime& runtime() const { return *runtime_; }

  double x = 0, y = 0;
  int depth = 0;
  SpriteId sprite = 0;
  int imageIndex = 0;
  double imageXscale = 1, imageYscale = 1, imageAngle = 0;
  Color imageBlend = colors_basic::white;
  double imageAlpha = 1;
  bool visible = true;
  bool persistent = false;
  std::array<int, kAlarmCount> alarm;  // frames left; -1 is off
  // Whether the keyboard's focus ring stands on this entity, and on which part of it (a popup's
  // row or button; "" for the whole entity). The dump reports it.
  bool keyFocus = false;
  std::string keyFocusPart;

 private:
  friend class Runtime;
  Runtime* runtime_ = nullptr;
  std::uint64_t serial_ = 0;
  bool destroyed_ = false;
  bool cleanedUp_ = false;
};
