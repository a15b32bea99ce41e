/*
 * Fills the shared popup frame with setting rows, a credits block or a grid of language flags, and
 * adds the corner button that opens the grid. Each popup calls the base method first and then adds
 * its own part. The flags are separate entities, which the chooser creates in onCreate and removes
 * in onClose. A pressed flag changes the current language and refreshes the chooser and the flags
 * at once; the rest of the screen follows when closing restarts the room.
 */
#include "screens/settings_popups.h"

#include <cmath>

#include "platform/core/storage.h"
#include "presentation/palette.h"
#include "presentation/view_scaler.h"
#include "records/record_files.h"
#include "records/sound_switch.h"
#include "text/translator.h"

// ZERINDEL_PRIVACY_URL and the ZERINDEL_CREDIT_ names are build settings (CMake cache variables).

// --- Settings_Popup -----------------------------------------------------------------------------

void Settings_Popup::onCreate() {
  Popup::onCreate();
  text = Trans("settings");
  text_button = Trans("close");
  sound = Sound_Adapter_get();
  soundIcon_ = screenSprite("Spr_Sound");
  privacy_ = screenSprite("Spr_Privacy");
  language_ = screenSprite("Spr_Languaje");
}

void Settings_Popup::onStep() {
  Popup::onStep();
  // The base has just tested the same press. If that closed the popup, or the guard is still
  // running, the rows must not act on it too.
  if (!inputOpen()) return;
  Runtime& r = runtime();
  if (!r.input().leftPressed) return;
  const int row = rowAt(r.mouseX(), r.mouseY());
  if (row == 0) {
    sound = !sound;
    // Stored before the click is requested, so the request is made under the new setting.
    Sound_Adapter_set(sound);
    Sound_Adapter_play(kSoundClick);
  } else if (row == 1) {
    if (r.services().browser) r.services().browser->open(ZERINDEL_PRIVACY_URL);
    Sound_Adapter_play(kSoundClick);
  } else if (row == 2) {
    Sound_Adapter_play(kSoundClick);
    // Created before this popup closes, so ItsPopupOn stays true across the change. The position
    // 0, 0 does not matter, because Popup::onCreate centres the chooser.
    r.create<Translator_Popup>(0, 0, kDepth);
    close();
  }
}

void Settings_Popup::onDraw() {
  Popup::onDraw();
  Graphics& g = runtime().graphics();
  struct Row {
    SpriteId icon;
    int frame;
    std::string label;
  };
  // The order must match the row numbers in onStep, and the count must match the 3 in rowAt.
  // Labels are built anew at each draw, so a switched sound shows at once.
  const Row rows[] = {
      {soundIcon_, sound ? 1 : 0, Trans("sound") + Trans("label_separator") + Trans(sound ? "on" : "off")},
      {privacy_, 0, Trans("privacy")},
      {language_, 0, Trans("idiom")},
  };
  for (int i = 0; i < 3; ++i) drawRow(g, i, rows[i].icon, rows[i].frame, rows[i].label);
}

std::vector<FocusTarget> Settings_Popup::focusTargets() {
  std::vector<FocusTarget> out = {rowTarget(0), rowTarget(1), rowTarget(2)};
  for (FocusTarget& t : Popup::focusTargets()) out.push_back(t);
  return out;
}

void Settings_Popup::dumpFields(nlohmann::ordered_json& out) const {
  Popup::dumpFields(out);
  out["sound"] = sound;
}

// --- Credits_Popup ------------------------------------------------------------------------------

std::string creditsText() {
  struct Role {
    const char* key;
    std::vector<const char*> names;
  };
  const Role roles[] = {
      {"credits_project_manager", {ZERINDEL_CREDIT_MANAGER}},
      {"credits_Programmer", {ZERINDEL_CREDIT_PROGRAMMER}},
      {"credits_art", {ZERINDEL_CREDIT_ART}},
      {"credits_project_figures", {ZERINDEL_CREDIT_FIGURES_1, ZERINDEL_CREDIT_FIGURES_2}},
  };
  std::string out;
  bool firstRole = true;
  for (const Role& role : roles) {
    // Each name already ends its own line, so this extra newline leaves one blank line between
    // roles and none before the first.
    if (!firstRole) out += "\n";
    firstRole = false;
    out += Trans(role.key) + Trans("label_separator") + "\n";
    for (const char* name : role.names) out += std::string(name) + " \n";
  }
  return out;
}

void Credits_Popup::onCreate() {
  Popup::onCreate();
  text = Trans("credits");
  text_button = Trans("close");
  // Must follow the base call, which resets the scale to 28. The button is placed from the frame's
  // bottom, so it moves down with the taller frame.
  frameYscale = 32;
}

void Credits_Popup::onDraw() {
  Popup::onDraw();
  Graphics& g = runtime().graphics();
  g.setAlpha(1);
  g.setColor(color);
  g.text(x, y - 50, creditsText(), Font::Font_30, HAlign::Center, VAlign::Middle);
}

// --- the language chooser -----------------------------------------------------------------------

const std::vector<std::string>& chooserLanguages() {
  // This order fills the grid from left to right, then downwards: "en" is top left and "hr" bottom
  // right. A new code also needs a sprite named "Spr_Flag_" plus the code.
  static const std::vector<std::string> codes = {"en", "es", "ru", "pt", "de", "fr", "it", "pl",
                                                 "ar", "id", "no", "tl", "sv", "fi", "hr"};
  return codes;
}

void Translator_Popup::onCreate() {
  Popup::onCreate();
  // Set before frameTop() is read below, since the top edge depends on this scale.
  frameYscale = 37;
  renewTexts();
  lenguajeConfig.clear();
  for (const std::string& code : chooserLanguages()) lenguajeConfig.push_back({"Spr_Flag_" + code, code});
  Runtime& r = runtime();
  const double top = frameTop();
  // Entry 4 falls in column 1, row 1, at (x, top + 175 + 140 + 30) = (x, top + 345). The column is
  // cast to double before 1 is subtracted, because an unsigned 0 - 1 would wrap round.
  for (std::size_t i = 0; i < lenguajeConfig.size(); ++i) {
    const LanguageEntry& e = lenguajeConfig[i];
    // Three columns at x - 240, x and x + 240, so the grid sits in the middle of the frame and
    // even the larger current flag keeps clear of its edges.
    const double fx = x + kColumnGap * (static_cast<double>(i % 3) - 1);
    const double fy = top + 175 + kRowGap * static_cast<double>(i / 3) + 30;
    r.create<Translator_flag>(fx, fy, depth - 1, [&](Translator_flag& f) {
      f.ISO_639 = e.ISO;
      f.flagName = e.flag;
    });
  }
}

void Translator_Popup::renewTexts() {
  text = Trans("idiom");
  text_button = Trans("close");
}

std::vector<FocusTarget> Translator_Popup::focusTargets() {
  std::vector<FocusTarget> out;
  for (Translator_flag* f : runtime().each<Translator_flag>())
    if (auto box = f->imageBox()) out.push_back({f, "", *box, false});
  for (FocusTarget& t : Popup::focusTargets()) out.push_back(t);
  return out;
}

void Translator_Popup::onClose() {
  // Destroying the chooser alone would not remove its flags, so they go here. The room restarts
  // even when no flag was pressed.
  runtime().destroyAll<Translator_flag>();
  runtime().restartRoom();
}

void Translator_flag::onCreate() {
  ScreenImage::onCreate();
  // current() compares ISO_639, so the code has to be filled in by the function passed to create
  // before this runs.
  imageXscale = imageYscale = current() ? kScaleCurrent : kScale;
  ring_ = screenSprite("Spr_Flag_Ring");
}

bool Translator_flag::current() const {
  return ISO_639 == Translator_ISO_639();
}

void Translator_flag::onDraw() {
  const Translator_Popup* chooser = runtime().first<Translator_Popup>();
  // The flags grow into place with their chooser.
  if (chooser) chooser->applyOpeningZoom(runtime().graphics());
  drawImage();
  if (!current()) return;
  // Size alone is easy to miss: the current flag is ringed as well, in the chooser's colour.
  const Color tint = chooser ? chooser->color : colors().c1;
  drawCentered(runtime().graphics(), ring_, 0, x, y, imageXscale, imageYscale, 0, tint);
}

void Translator_flag::onPressedOnImage() {
  Sound_Adapter_play(kSoundClick);
  // The language changes first, because renewTexts and rescaleFlags both read the current one.
  // Nothing here closes the chooser, so another flag can be tried.
  Translator_setidiom(ISO_639);
  for (Translator_Popup* p : runtime().each<Translator_Popup>()) p->renewTexts();
  rescaleFlags();
}

void rescaleFlags() {
  for (Translator_flag* f : rt().each<Translator_flag>())
    f->imageXscale = f->imageYscale = f->current() ? Translator_flag::kScaleCurrent : Translator_flag::kScale;
}

void Translator_flag::dumpFields(nlohmann::ordered_json& out) const {
  out["ISO_639"] = ISO_639;
  ScreenImage::dumpFields(out);
}

// --- Translator_button --------------------------------------------------------------------------

void Translator_button::onCreate() {
  Runtime& r = runtime();
  // Leaves before the first-start check, so in this configuration the chooser does not open and
  // the file is not written.
  if (r.info().config == "InstantGames") {
    destroy();
    return;
  }
  // Only the file's existence is tested, so an empty map is enough to keep the chooser from
  // opening by itself again.
  if (!r.storage().exists(kLanguageAskedFile)) {
    r.create<Translator_Popup>(0, 0, Popup::kDepth);
    r.storage().saveMap(kLanguageAskedFile, nlohmann::json::object());
  }
  alarm[0] = 1;
  placeInView();
}

void Translator_button::onAlarm(int index) {
  if (index != 0) return;
  // Re-armed at each firing, so the label keeps returning to the corner as the view changes.
  alarm[0] = 1;
  placeInView();
}

void Translator_button::placeInView() {
  x = ViewScaler_getLeft() + kCorner;
  y = ViewScaler_getTop() + kCorner;
}

void Translator_button::onPressedOnImage() {
  // Popups do not capture the pointer, so without this test a press here could open a chooser over
  // another popup.
  if (!ItsPopupOn()) runtime().create<Translator_Popup>(0, 0, Popup::kDepth);
}

std::optional<Rect> Translator_button::pressArea() const {
  return touchArea(Rect{x, y, 0, 0});
}

void Translator_button::onDraw() {
  Graphics& g = runtime().graphics();
  g.setAlpha(1);
  drawWhiteText(g, x, y, Translator_ISO_639(), Font::Font_30);
}
