#pragma once
#include <optional>
#include <vector>

#include "platform/core/runtime.h"
#include "presentation/view_scaler.h"
#include "screens/buttons.h"

// The menu: the title, the endless demonstration of figure 50, Play and the icon buttons.
class Menu_controller : public Entity {
 public:
  static constexpr int kDemonstrationFigure = 50;

  std::string_view kind() const override { return "Menu_controller"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;
  void onCleanUp() override;

  // Puts figure `id` on the menu's board, raised 75 above the work area, and starts its
  // demonstration.
  void LoadDemostrationFigure(int id);

  Color color;
};

// Play: to the levels screen.
class Goto_Levels : public ScreenImage {
 public:
  std::string_view kind() const override { return "Goto_Levels"; }
  void onCreate() override;
  void onDraw() override;
  void onPressedOnImage() override;

 private:
  SpriteId play_ = 0;

 protected:
  std::string_view imageName() const override { return "Spr_Button_Wide"; }
};

class Share : public Button_Icon {
 public:
  std::string_view kind() const override { return "Share"; }
  void onCreate() override;
  // A page that put its address on the clipboard (no share sheet there) says so in a note.
  void onAsync(const AsyncEvent& event) override;

 protected:
  void onPress() override;
};

// A short note under the row of the share button ("Link copied"): it stands for a moment and
// fades.
class ShareNote : public Entity {
 public:
  static constexpr int kFrames = 150;
  static constexpr double kBelowButton = 150;
  static constexpr double kHeight = 96;
  static constexpr int kDepth = -5;  // before the buttons, behind any popup

  std::string_view kind() const override { return "ShareNote"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  std::string text;
  int left = kFrames;  // frames until it is gone
};

class Settings : public Button_Icon {
 public:
  std::string_view kind() const override { return "Settings"; }
  void onCreate() override;

 protected:
  void onPress() override;
};

class Credits : public Button_Icon {
 public:
  std::string_view kind() const override { return "Credits"; }
  void onCreate() override;

 protected:
  void onPress() override;
};

// A button that acts when the press and the release both fall on it, and never under a popup:
// a press that begins elsewhere (an edge drawn in the creator, the press that dismisses a
// popup) and ends over it does nothing.
class Release_Button : public Button_Icon {
 public:
  void onPressedOnImage() override;
  void onLeftReleased() override;

 protected:
  virtual void onAct() = 0;

 private:
  bool pressed_ = false;
};

// The authoring tools, on desktop builds: pills with a gap between them, drawn smaller than
// their image's box. Only the pill takes presses (taller than drawn, to be a touch target).
class Tool_Pill : public Release_Button {
 public:
  static constexpr double kPillHalfWidth = 220, kPillTop = -54, kPillBottom = 50;  // at 10 x 4

  void onCreate() override;
  std::optional<Rect> pressArea() const override;
};

class Goto_Creator : public Tool_Pill {
 public:
  std::string_view kind() const override { return "Goto_Creator"; }

 protected:
  std::string_view imageName() const override { return "Spr_Button_Creator"; }
  void onAct() override;
};

class Goto_Creator_Order : public Tool_Pill {
 public:
  std::string_view kind() const override { return "Goto_Creator_Order"; }

 protected:
  std::string_view imageName() const override { return "Spr_Button_Order"; }
  void onAct() override;
};

// Back to the menu from a tool screen; it acts when the button is pressed and released over
// it. It keeps to the view's bottom-right corner, clear of the tools' own texts, even when a
// tool moves the view.
class Goto_menu : public Release_Button, public ViewAnchored {
 public:
  static constexpr double kInset = 90;

  std::string_view kind() const override { return "Goto_menu"; }
  void onCreate() override;
  void onStep() override;
  void placeInView() override;  // kInset in from the view's bottom-right corner

 protected:
  std::string_view imageName() const override { return "Spr_Button_Menu"; }
  void onAct() override;
};

// A decorative node of the menu: lines to the other nodes of its group, nothing else. The
// menu's nodes stand on the header, at offsets from the view's top-left or top-right corner.
class Menu_Decoretive_Node : public Entity, public ViewAnchored {
 public:
  static constexpr double kLineWidth = 13;
  static constexpr double kAlpha = 0.3;

  std::string_view kind() const override { return "Menu_Decoretive_Node"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onAlarm(int index) override;
  void onDraw() override;

  void placeInView() override;

  int group = 1;
  std::vector<Menu_Decoretive_Node*> array;
  // Where it stands against the view, when the layout placed it so: dx in from the left edge
  // (or the right one), dy below the top.
  struct ViewOffset {
    double dx, dy;
    bool fromRight;
  };
  std::optional<ViewOffset> inView;
};

void startMenuRoom(Runtime& r);
// Puts the way back to the menu on the current screen.
void placeGotoMenu(Runtime& r);
