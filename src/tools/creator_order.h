#pragma once
#include <optional>
#include <vector>

#include "platform/core/entity.h"

// The level order editor's screen, Room_Creator_Order: every position of the level order as a
// numbered slot label with a thumbnail of its figure, white where the stored solution checks
// out and red where it does not. Thumbnails drag onto other labels; Space logs the order.

// A slot label: a left press plays its position as a level on the game screen.
class Creator_Order_Level : public Entity {
 public:
  std::string_view kind() const override { return "Creator_Order_Level"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;
  void onPressedOnImage() override;
  std::optional<Rect> imageBox() const override;

  // The label stands left of its point, so the thumbnail beside it stays clear.
  static constexpr double kWidth = 64, kHeight = 48, kGap = 6;

  int level = 0;   // position, from 0
  int figure = 0;  // figure id
  bool solved = false;
  Color tint;
};

// A thumbnail: picked up by a left press on it, dropped on the label under the mouse.
class Creator_Order_Figure : public Entity {
 public:
  std::string_view kind() const override { return "Creator_Order_Figure"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onCleanUp() override;
  void onPressedOnImage() override;
  void onLeftReleased() override;
  void onDrawEnd() override;
  std::optional<Rect> imageBox() const override;

  static constexpr int kSide = 100;

  int level = 0;
  int figure = 0;
  bool pressed = false;
};

class Creator_Order_Controller : public Entity {
 public:
  std::string_view kind() const override { return "Creator_Order_Controller"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;

  // Rebuilds every label and thumbnail from list_game (filled from the level order once).
  void create_list();
  // Moves the entry at position `from` to position `to` of the list less that entry.
  void move(int from, int to);
  // "[0,69,209,…]": the order as the Space key logs it.
  std::string orderLine() const;

  static constexpr double kScroll = 10;

  std::optional<std::vector<int>> list_game;
};
