#pragma once
#include "platform/core/runtime.h"
#include "records/game_options.h"
#include "screens/popup.h"

// The game screen's options, one row each: the one-way edges' arrow heads, the palette's
// contrast and the sound switch (the very switch of the settings). A press on a row switches it
// at once, on the board behind too, and stores it.
class Game_Options_Popup : public Popup {
 public:
  static constexpr int kRows = 3;  // directions, contrast, sound

  std::string_view kind() const override { return "Game_Options_Popup"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  // The row a press at (px, py) lies on, anywhere along it inside the frame; -1 for none.
  int rowAt(double px, double py) const { return rowUnder(px, py, kRows); }
  std::vector<FocusTarget> focusTargets() override;

  GameOptions options;
  bool sound = true;

 private:
  SpriteId directions_ = 0, contrast_ = 0, sound_ = 0;
};

// Gives the screen in force the stored options: the palette in its contrast (every entity that
// took a colour takes it again) and each one-way edge its arrow head or none.
void applyGameOptions(Runtime& r);

// Each player screen starts in the stored contrast (the authoring tools keep the plain
// palettes, as their exports must), and the dump reports the options under "options".
void installGameOptions(Runtime& r);
