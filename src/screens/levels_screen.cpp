/*
 * Runs the level picker as a controller that rebuilds one page of tiles at a time. The solved
 * count from Progress_get decides which page opens first and which tiles can be entered. The
 * arrows hand a page number to create_levels, which replaces tiles and arrows alike, while the
 * back button lasts across pages and is recoloured. Pressing an open tile stores its number in the
 * runtime's game state and moves to the game room.
 */
#include "screens/levels_screen.h"

#include <string>

#include <nlohmann/json.hpp>

#include "figures/figure_table.h"
#include "presentation/palette.h"
#include "presentation/view_scaler.h"
#include "records/progress.h"
#include "records/sound_switch.h"
#include "screens/popup.h"
#include "screens/settings_popups.h"
#include "text/translator.h"

namespace {

// The grid must hold exactly figures_per_page tiles (4 x 5 = 20): pages start that far apart, so a
// smaller grid would leave levels without a tile and a larger one would repeat them.
constexpr int kColumns = 4, kRows = 5;
constexpr double kPageButtonsY = 1750;

int levelCount() {
  return static_cast<int>(figures::Figures_Order_Array().size());
}

}  // namespace

// --- Levels_Controller --------------------------------------------------------------------------

void Levels_Controller::onCreate() {
  // Every page that holds a level, the last one (with fewer than 20) too.
  pages_num = (levelCount() + figures_per_page - 1) / figures_per_page;
  // The back button stands from the screen's first frame, before the first page takes its
  // colour from it.
  runtime().create<Levels_Back>(0, 0, -1);  // it places itself on the header
  // The round-up above gives 3 pages for 41 levels: (41 + 19) / 20.
  create_levels();
}

// The arrows call this from their own press handlers and are themselves destroyed by it, so it
// stays their last statement. The page wanted counts from 1 and is not clamped here; the arrows
// check the range first.
void Levels_Controller::create_levels(std::optional<int> wanted) {
  Runtime& r = runtime();
  r.destroyAll<Levels_Level>();
  r.destroyAll<Levels_Page_Back>();
  r.destroyAll<Levels_Page_Next>();
  const int done = Progress_get();
  int first;
  if (wanted) {
    first = (*wanted - 1) * figures_per_page;
    page = *wanted;
  } else {
    // Integer division drops the remainder: with 47 solved, first is 40 and page is 3, so the
    // first tile is level 41.
    first = done / figures_per_page * figures_per_page;
    page = done / figures_per_page + 1;
  }
  // Comes before the tiles and arrows, which take their blend from colors() once, when they are
  // made.
  Figures_Color(page);
  const int levels = levelCount();
  int i = first;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col, ++i) {
      // Past the last level there is nothing to open, so no tile stands there.
      if (i >= levels) continue;
      r.create<Levels_Level>(190 + 240 * col, 450 + 250 * row, 0, [&](Levels_Level& t) {
        t.level = i + 1;
        t.imageBlend = colors().c2;
        // i counts from 0 and done is a count: with 7 solved, levels 1 to 7 get the star, level 8
        // is current, and level 9 onward keeps both flags false, which means locked.
        if (i < done) {
          t.success = true;
          t.imageBlend = colors().c1;
        } else if (i == done) {
          t.current = true;
          t.imageBlend = colors_basic::grey;
        }
      });
    }
  for (Levels_Back* b : r.each<Levels_Back>()) b->color = colors().c1;
  const double w = r.roomWidth();
  r.create<Levels_Page_Back>(w / 2 - 150, kPageButtonsY, 0);
  r.create<Levels_Page_Next>(w / 2 + 150, kPageButtonsY, 0);
}

void Levels_Controller::onDraw() {
  Graphics& g = runtime().graphics();
  const double top = ViewScaler_getTop();
  g.setAlpha(1);
  g.setColor(colors().c1);
  g.rectangle(ViewScaler_getLeft(), top, ViewScaler_getRight(), top + 200, false);
  drawWhiteText(g, ViewScaler_getCenter(), top + 100, Trans("levels"), Font::Font_50);
  g.setColor(colors().c1);
  g.text(runtime().roomWidth() / 2.0, kPageButtonsY, std::to_string(page) + " - " + std::to_string(pages_num),
         Font::Font_50, HAlign::Center, VAlign::Middle);
}

void Levels_Controller::dumpFields(nlohmann::ordered_json& out) const {
  out["figures_per_page"] = figures_per_page;
  out["pages_num"] = pages_num;
  out["page"] = page;
}

// --- tiles --------------------------------------------------------------------------------------

void Levels_Level::onCreate() {
  ScreenImage::onCreate();
  imageXscale = 6;
  imageYscale = 7;
  star_ = screenSprite("Spr_Levels_Star");
  lock_ = screenSprite("Spr_Levels_Lock");
}

void Levels_Level::onDraw() {
  drawImage();
  Graphics& g = runtime().graphics();
  // The current tile gets neither mark, just its number.
  if (success)
    drawCentered(g, star_, 0, x, y + 40);
  else if (!current)
    drawCentered(g, lock_, 0, x, y + 40);
  g.setAlpha(1);
  drawWhiteText(g, x, y - 50, std::to_string(level), Font::Font_50);
}

// A locked tile answers with the dead-end sound and stays on this screen; under a popup the press
// is dropped silently.
void Levels_Level::onPressedOnImage() {
  if (ItsPopupOn()) return;
  if (!success && !current) {
    Sound_Adapter_play(kSoundDeadEnd);
    return;
  }
  Sound_Adapter_play(kSoundClick);
  runtime().game().level = level;
  runtime().gotoRoom("Room_Game");
}

void Levels_Level::dumpFields(nlohmann::ordered_json& out) const {
  out["level"] = level;
  out["success"] = success;
  out["current"] = current;
  ScreenImage::dumpFields(out);
}

// --- page buttons and back ----------------------------------------------------------------------

void Levels_Page_Back::onCreate() {
  ScreenImage::onCreate();
  imageBlend = colors().c2;
}

void Levels_Page_Back::onPressedOnImage() {
  if (ItsPopupOn()) return;
  Sound_Adapter_play(kSoundClick);
  Levels_Controller* c = runtime().first<Levels_Controller>();
  // On page 1 the click still sounds but the page is left as it is.
  if (c && c->page - 1 > 0) c->create_levels(c->page - 1);
}

void Levels_Page_Next::onCreate() {
  ScreenImage::onCreate();
  imageBlend = colors().c2;
  imageXscale = -1;
}

void Levels_Page_Next::onPressedOnImage() {
  if (ItsPopupOn()) return;
  Sound_Adapter_play(kSoundClick);
  Levels_Controller* c = runtime().first<Levels_Controller>();
  if (c && c->page < c->pages_num) c->create_levels(c->page + 1);
}

void Levels_Back::onCreate() {
  iconName = "Spr_Icon_Back";
  color = colors().c1;
  Parent_image_Centered::onCreate();
  // It stands 50 from the canvas's edge: at 3.2 x 3.2 its panel still lies wholly inside.
  imageXscale = imageYscale = 3.2;
  placeInView();
}

// Works from the view's present edges alone, so it can be run again whenever the view changes.
void Levels_Back::placeInView() {
  x = ViewScaler_getLeft() + 50;  // keeps to the corner on a screen wider than the canvas
  y = ViewScaler_getTop() + 100;
}

void Levels_Back::onPressedOnImage() {
  if (ItsPopupOn()) return;
  Sound_Adapter_play(kSoundClick);
  runtime().gotoRoom("Room_Menu");
}

void startLevelsRoom(Runtime& r) {
  r.create<Levels_Controller>(0, 0, 0);
  r.create<Translator_button>(0, 0, 0);
}
