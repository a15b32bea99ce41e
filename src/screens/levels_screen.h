#pragma once
#include <optional>

#include "platform/core/runtime.h"
#include "presentation/view_scaler.h"
#include "screens/buttons.h"

// The levels screen: the levels of the order in pages of 20 tiles, five rows of four.

class Levels_Controller : public Entity {
 public:
  std::string_view kind() const override { return "Levels_Controller"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;

  // Replaces the page on show by `page`, or by the page that holds the next level to solve.
  void create_levels(std::optional<int> page = {});

  int figures_per_page = 20;
  int pages_num = 0;
  int page = 1;
};

// A level tile: solved (a star), current (grey) or locked (a lock).
class Levels_Level : public ScreenImage {
 public:
  std::string_view kind() const override { return "Levels_Level"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;
  void onPressedOnImage() override;

  int level = 0;
  bool success = false;
  bool current = false;

 protected:
  std::string_view imageName() const override { return "Spr_Levels_Tile"; }

 private:
  SpriteId star_ = 0, lock_ = 0;
};

// The page buttons: one arrow image, mirrored for the next page.
class Levels_Page_Back : public ScreenImage {
 public:
  std::string_view kind() const override { return "Levels_Page_Back"; }
  void onCreate() override;
  void onPressedOnImage() override;

 protected:
  std::string_view imageName() const override { return "Spr_Levels_Arrow"; }
};

class Levels_Page_Next : public ScreenImage {
 public:
  std::string_view kind() const override { return "Levels_Page_Next"; }
  void onCreate() override;
  void onPressedOnImage() override;

 protected:
  std::string_view imageName() const override { return "Spr_Levels_Arrow"; }
};

// Back to the menu; a left arrow on a white panel in the header.
class Levels_Back : public Parent_image_Centered, public ViewAnchored {
 public:
  std::string_view kind() const override { return "Levels_Back"; }
  void onCreate() override;
  void onPressedOnImage() override;
  void placeInView() override;  // x 50, 100 below the view's top
};

void startLevelsRoom(Runtime& r);
