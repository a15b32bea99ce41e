#pragma once
#include <vector>

#include "platform/core/runtime.h"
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
class Goto_Levels : public Screen_Image {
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

 protected:
  void onPress() override;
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

// The authoring tools, on desktop builds.
class Goto_Creator : public Button_Icon {
 public:
  std::string_view kind() const override { return "Goto_Creator"; }
  void onCreate() override;
  void onPressedOnImage() override;

 protected:
  std::string_view imageName() const override { return "Spr_Button_Creator"; }
};

class Goto_Creator_Order : public Button_Icon {
 public:
  std::string_view kind() const override { return "Goto_Creator_Order"; }
  void onCreate() override;
  void onPressedOnImage() override;

 protected:
  std::string_view imageName() const override { return "Spr_Button_Order"; }
};

// Back to the menu from a tool screen; it acts when the button is released over it. It keeps
// to the view's bottom-right corner, clear of the tools' own texts, even when a tool moves the
// view.
class Goto_menu : public Button_Icon {
 public:
  static constexpr double kInset = 90;

  std::string_view kind() const override { return "Goto_menu"; }
  void onCreate() override;
  void onStep() override;
  void onPressedOnImage() override {}
  void onLeftReleased() override;

 protected:
  std::string_view imageName() const override { return "Spr_Button_Menu"; }
};

// A decorative node of the menu: lines to the other nodes of its group, nothing else.
class Menu_Decoretive_Node : public Entity {
 public:
  static constexpr double kLineWidth = 13;
  static constexpr double kAlpha = 0.3;

  std::string_view kind() const override { return "Menu_Decoretive_Node"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onAlarm(int index) override;
  void onDraw() override;

  int group = 1;
  std::vector<Menu_Decoretive_Node*> array;
};

void Room_Menu_start(Runtime& r);
// Puts the way back to the menu on the current screen.
void Goto_menu_place(Runtime& r);
