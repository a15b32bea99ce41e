#pragma once
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "presentation/view_scaler.h"
#include "screens/buttons.h"
#include "screens/popup.h"

// The settings popup: the sound switch, the privacy page and the way to the language chooser,
// one row each.
class Settings_Popup : public Popup {
 public:
  std::string_view kind() const override { return "Settings_Popup"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  // The centre of row 0 (sound), 1 (privacy) or 2 (language)'s icon.
  double rowX() const { return rowIconX(); }
  double rowY(int row) const { return rowLineY(row); }
  // The row a press at (px, py) lies on, anywhere along it inside the frame; -1 for none.
  int rowAt(double px, double py) const { return rowUnder(px, py, 3); }
  std::vector<FocusTarget> focusTargets() override;

  bool sound = true;

 private:
  SpriteId soundIcon_ = 0, privacy_ = 0, language_ = 0;
};

// The people behind the game, by role.
class Credits_Popup : public Popup {
 public:
  std::string_view kind() const override { return "Credits_Popup"; }
  void onCreate() override;
  void onDraw() override;
};

// The credits block as the popup shows it, in the current language.
std::string creditsText();

struct LanguageEntry {
  std::string flag;  // the flag's sprite name
  std::string ISO;
};
// The 15 codes of the chooser, in order.
const std::vector<std::string>& chooserLanguages();

// The language chooser: 15 flags in five rows of three, the columns centred in its frame.
// Picking one switches the language at once; closing the chooser restarts the screen in it.
class Translator_Popup : public Popup {
 public:
  static constexpr double kColumnGap = 240, kRowGap = 140;

  std::string_view kind() const override { return "Translator_Popup"; }
  void onCreate() override;

  // Takes the title and the button's text again, in the language now current.
  void renewTexts();
  // The flags in the chooser's order, then the button.
  std::vector<FocusTarget> focusTargets() override;

  // The languages a player can choose, in the chooser's order; built when the chooser opens.
  std::vector<LanguageEntry> lenguajeConfig;

 protected:
  void onClose() override;
};

// A flag of the chooser; pressed on its image, it picks its language. The current language's
// flag is larger and ringed in the chooser's colour.
class Translator_flag : public ScreenImage {
 public:
  static constexpr double kScale = 1.5, kScaleCurrent = 1.7;

  std::string_view kind() const override { return "Translator_flag"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;
  void onPressedOnImage() override;
  bool current() const;

  std::string ISO_639;
  std::string flagName;

 protected:
  std::string_view imageName() const override { return flagName; }

 private:
  SpriteId ring_ = 0;
};

// Every flag at 1.7 where its code is the current language, else at 1.5.
void rescaleFlags();

// The current language's code in the view's top-left corner; a press near it opens the
// chooser, which also opens by itself on the very first start.
class Translator_button : public Entity, public ViewAnchored {
 public:
  static constexpr double kCorner = 30;

  std::string_view kind() const override { return "Translator_button"; }
  void onCreate() override;
  void onAlarm(int index) override;
  void onPressedOnImage() override;
  void onDraw() override;
  void placeInView() override;  // kCorner in from the view's top-left corner
  // A touch target about the code it shows.
  std::optional<Rect> pressArea() const override;
};
