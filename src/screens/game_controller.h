#pragma once
#include "board/solved_listener.h"
#include "platform/core/runtime.h"
#include "presentation/view_scaler.h"
#include "screens/buttons.h"
#include "screens/popup.h"

// The game screen: it plays level `level` (1-based) of the level order, or a custom figure
// (board/custom_figure.h) when one is set.

// The screen's controller, drawn below the board: it loads the level, draws the header and
// places the buttons when it is made. Its alarm 1 opens the level-complete popup a moment after
// the player's path solves the figure.
class Game_Controller : public SolvedListener {
 public:
  static constexpr double kSolvedDelaySeconds = 1.5;

  std::string_view kind() const override { return "Game_Controller"; }
  void onCreate() override;
  void onAlarm(int index) override;
  void onDraw() override;
  void onCleanUp() override;
  void onFigureSolved() override { alarm[1] = static_cast<int>(kSolvedDelaySeconds * Runtime::kFrameRate); }

  // Loads the current level (or the custom figure) afresh: a new board, a new chooser, the
  // gameplay-start hook.
  void LoadNewGame();
  // Every entity of the screen takes its colours again from the palette in force.
  void recolor();

  // The palette a custom figure plays in: the first level's.
  static constexpr int kCustomPalette = 1;
};

// Back to the levels screen (from a custom figure, where it came from); a left arrow, on the
// header.
class Game_Back : public Parent_image_Centered, public ViewAnchored {
 public:
  std::string_view kind() const override { return "Game_Back"; }
  void onCreate() override;
  void onPressedOnImage() override;
  void placeInView() override;  // x 70, 100 below the view's top
};

// Undo one move.
class Game_ReDo : public Button_Icon {
 public:
  std::string_view kind() const override { return "Game_ReDo"; }
  void onCreate() override;
  void onPressedOnImage() override;
};

// Reloads the level.
class Game_Restart : public Button_Icon {
 public:
  std::string_view kind() const override { return "Game_Restart"; }
  void onCreate() override;
  void onPressedOnImage() override;
};

// Reloads the level and asks for the hint: at once on the desktop, through a rewarded
// advertisement elsewhere. It wears an "AD" badge on every system.
class Game_Hint : public Button_Icon {
 public:
  static constexpr double kBadgeRadius = 30;
  std::string_view kind() const override { return "Game_Hint"; }
  void onCreate() override;
  void onDraw() override;
  void onPressedOnImage() override;
};

// Opens the game options popup; at the header's right end.
class Game_Options : public Parent_image_Centered, public ViewAnchored {
 public:
  std::string_view kind() const override { return "Game_Options"; }
  void onCreate() override;
  void onPressedOnImage() override;
  void placeInView() override;  // 70 in from the view's right, 100 below its top
};

// The level-complete popup: it records the level, and its closing moves on to the next one. A
// burst of small stars flies out of its big star as it opens; after the last level its ribbon
// says that every level is solved. After a custom figure it records nothing and closes to where
// the figure came from.
class Game_DONE : public Popup {
 public:
  static constexpr int kBurstFrames = 50;
  static constexpr int kBurstStars = 14;
  static constexpr double kBurstReach = 330;  // how far the stars fly from the big star
  static constexpr double kRibbonText = 580;  // the widest text the ribbon holds in Font_50

  std::string_view kind() const override { return "Game_DONE"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;

  // The ribbon's text: "all solved" after the last level, else the praise.
  std::string ribbonText() const;
  bool allSolved = false;

 protected:
  void onClose() override;

 private:
  void drawBurst(Graphics& g) const;
  SpriteId star_ = 0, title_ = 0;
  std::uint64_t madeIn_ = 0;
};

// What the game screen's start creates.
void startGameRoom(Runtime& r);
