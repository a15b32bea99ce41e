// The settings, credits and language popups and the language button.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "platform/core/storage.h"
#include "records/sound_switch.h"
#include "screens/menu_screen.h"
#include "screens/settings_popups.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

// The game needs a few frames before the button can be pressed, and a few more before the popup
// takes input. The result is null if the popup did not open.
Settings_Popup* openSettings(Game& g) {
  g.frames(2);
  g.clickOn<Settings>();
  g.frames(4);
  return g.get<Settings_Popup>();
}

// Rows count from zero: 0 is sound, 1 privacy and 2 language. The settings popup must be open,
// since its pointer is used unchecked.
void clickRow(Game& g, int row) {
  Settings_Popup* p = g.get<Settings_Popup>();
  g.click(p->rowX(), p->rowY(row));
}

}  // namespace

TEST(SettingsPopup, TheSoundRowSwitchesAndClicksOnlyWhenSwitchedOn) {
  Game g;
  Sound_Adapter_set(false);
  Settings_Popup* p = openSettings(g);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->sound);
  EXPECT_TRUE(g.drew("Sound: Off"));
  g.sounds();
  // Both later checks compare with this baseline. Switching on adds one sound, and switching off
  // must leave the difference at one.
  const std::size_t before = g.d().audio().played();
  clickRow(g, 0);
  EXPECT_TRUE(p->sound);
  EXPECT_TRUE(Sound_Adapter_get());
  EXPECT_EQ(g.d().audio().played() - before, 1u) << "the click is heard";
  EXPECT_TRUE(g.drew("Sound: On"));
  clickRow(g, 0);
  EXPECT_FALSE(Sound_Adapter_get());
  EXPECT_EQ(g.d().audio().played() - before, 1u) << "switched off: no click";
  EXPECT_EQ(g.count<Settings_Popup>(), 1);
}

TEST(SettingsPopup, ThePrivacyRowOpensThePageAndTheLanguageRowTheChooser) {
  Game g;
  openSettings(g);
  // Drops the sounds of opening the popup, so the next reading holds just the row's click.
  g.sounds();
  clickRow(g, 1);
  ASSERT_EQ(g.d().browser().opened.size(), 1u);
  EXPECT_NE(g.d().browser().opened[0].find("privacy"), std::string::npos);
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
  clickRow(g, 2);
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
  // The chooser takes the place of the settings popup instead of standing on top of it.
  EXPECT_EQ(g.count<Settings_Popup>(), 0);
  EXPECT_EQ(g.count<Translator_Popup>(), 1);
  EXPECT_TRUE(ItsPopupOn());
}

TEST(CreditsPopup, ListsTheFourRolesInOrder) {
  Game g;
  g.frames(2);
  g.clickOn<Credits>();
  g.frames(4);
  ASSERT_EQ(g.count<Credits_Popup>(), 1);
  EXPECT_EQ(g.get<Credits_Popup>()->frameYscale, 32);
  const std::string t = creditsText();
  // Gives the position of a role's label together with its separator and line break, or npos when
  // it is missing.
  const auto role = [&](const char* key) { return t.find(Trans(key) + Trans("label_separator") + "\n"); };
  EXPECT_EQ(role("credits_project_manager"), 0u) << t;
  EXPECT_LT(role("credits_project_manager"), role("credits_Programmer"));
  EXPECT_LT(role("credits_Programmer"), role("credits_art"));
  EXPECT_LT(role("credits_art"), role("credits_project_figures"));
  // npos is the largest value, so the comparisons above would still hold if this last role were
  // missing. It therefore needs a check of its own.
  EXPECT_NE(role("credits_project_figures"), std::string::npos);
  EXPECT_EQ(t.back(), '\n');
  EXPECT_NE(t.find(" \n\n"), std::string::npos) << "an empty line between roles";
  EXPECT_TRUE(g.drew(t));
}

TEST(LanguageChooser, FifteenFlagsInOrderCentredInTheFrameTheCurrentOneLarger) {
  Game g;
  g.frames(2);
  g.click(30, 30);
  g.frames(2);
  Translator_Popup* p = g.get<Translator_Popup>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->frameYscale, 37);
  std::vector<std::string> codes;
  int i = 0;
  for (Translator_flag* f : g.r().each<Translator_flag>()) {
    codes.push_back(f->ISO_639);
    // Three columns stand 240 apart around the popup's centre, and rows are 140 apart. The flag at
    // index 4 is in the middle column of the second row: no offset across, and 175 + 140 + 30 =
    // 345 below the frame's top.
    EXPECT_EQ(f->x, p->x + 240 * (i % 3 - 1));
    EXPECT_EQ(f->y, p->frameTop() + 175 + 140 * (i / 3) + 30);
    EXPECT_EQ(f->imageXscale, f->ISO_639 == "en" ? 1.7 : 1.5);
    EXPECT_LT(f->depth, p->depth);
    ++i;
  }
  EXPECT_EQ(codes, chooserLanguages());
  EXPECT_EQ(codes, (std::vector<std::string>{"en", "es", "ru", "pt", "de", "fr", "it", "pl", "ar", "id", "no",
                                             "tl", "sv", "fi", "hr"}));
  // As much room on either side, and every flag, even at its larger scale, well inside the
  // frame's white panel (16 in from the frame's edge).
  const double panelLeft = p->frameLeft() + 16, panelRight = p->frameRight() - 16;
  for (Translator_flag* f : g.r().each<Translator_flag>()) {
    SCOPED_TRACE(f->ISO_639);
    const Rect box = *f->imageBox();
    // Measures every flag as if it were the current one. A flag at 1.5 has its box widened by 1.7
    // / 1.5, about 1.13, while the current flag keeps a factor of 1.
    const double big = Translator_flag::kScaleCurrent / f->imageXscale;
    EXPECT_GE(f->x - box.w / 2 * big, panelLeft + 40);
    EXPECT_LE(f->x + box.w / 2 * big, panelRight - 40);
  }
  EXPECT_DOUBLE_EQ(p->x - p->frameLeft(), p->frameRight() - p->x);
}

// The current language's flag is ringed in the chooser's colour, and the ring follows a pick;
// the other flags have none.
TEST(LanguageChooser, TheCurrentFlagIsRingedInTheChoosersColour) {
  // Drawing must be on, because the ring is checked in the pixels of a screenshot.
  GameSetup s;
  s.draw = true;
  Game g(s);
  g.frames(2);
  g.click(30, 30);
  g.frames(Popup::kOpeningFrames);  // grown into place
  Translator_Popup* p = g.get<Translator_Popup>();
  ASSERT_NE(p, nullptr);
  const std::string shot = std::string(ZERINDEL_BINARY_DIR) + "/test_data/chooser_ring.png";
  std::filesystem::create_directories(std::string(ZERINDEL_BINARY_DIR) + "/test_data");
  // A point on the ring: just below the middle of the flag's card, on the ring's line.
  auto ringed = [&](const std::string& code) {
    Translator_flag* f =
        g.r().first<Translator_flag>([&](const Translator_flag& e) { return e.ISO_639 == code; });
    EXPECT_NE(f, nullptr) << code;
    if (!f) return false;
    // A new screenshot is taken on each call, so the answer reflects the latest pick.
    EXPECT_TRUE(g.d().screenshot(shot));
    cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const int px = static_cast<int>(std::lround(f->x));
    // The offset from the flag's centre adds up to 41 before scaling. That is 69.7 pixels for a
    // flag at 1.7 and 61.5 for one at 1.5, rounded to a whole pixel.
    const int py = static_cast<int>(std::lround(f->y + (36 - 1 + 3.5 + 2.5) * f->imageYscale));
    cairo_surface_flush(png);
    const unsigned char* row = cairo_image_surface_get_data(png) + py * cairo_image_surface_get_stride(png);
    // The pixel is copied out as one 32-bit word before the surface that owns the memory is
    // destroyed.
    const auto v = *reinterpret_cast<const std::uint32_t*>(row + px * 4);
    cairo_surface_destroy(png);
    const int r = v >> 16 & 255, gr = v >> 8 & 255, b = v & 255;
    const bool isColour =
        std::abs(r - p->color.r) <= 3 && std::abs(gr - p->color.g) <= 3 && std::abs(b - p->color.b) <= 3;
    const bool isWhite = r >= 252 && gr >= 252 && b >= 252;
    // The point must show either the ring's colour or the white panel. Any other colour means the
    // sample hit something else, and a plain false would hide that.
    EXPECT_TRUE(isColour || isWhite) << code << ": (" << r << ", " << gr << ", " << b << ")";
    return isColour;
  };
  EXPECT_TRUE(ringed("en"));
  EXPECT_FALSE(ringed("de"));
  EXPECT_FALSE(ringed("hr"));
  Translator_flag* de =
      g.r().first<Translator_flag>([](const Translator_flag& f) { return f.ISO_639 == "de"; });
  g.click(de->x, de->y);
  g.frames(1);
  EXPECT_TRUE(ringed("de"));
  EXPECT_FALSE(ringed("en"));
  // Loads English again, so the German picked here is not left as the current language.
  Translator_load("en");
}

TEST(LanguageChooser, PickingGermanRenewsItsTextsAndClosingRestartsTheScreenInGerman) {
  Game g;
  g.frames(2);
  g.click(30, 30);
  g.frames(4);
  Translator_flag* de =
      g.r().first<Translator_flag>([](const Translator_flag& f) { return f.ISO_639 == "de"; });
  // Clears the sounds of opening the chooser, so the click on the flag is heard alone.
  g.sounds();
  g.click(de->x, de->y);
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
  EXPECT_EQ(Translator_ISO_639(), "de");
  EXPECT_EQ(de->imageXscale, 1.7);
  // English is the first flag in the chooser, so the first entity found is the one that must have
  // shrunk back.
  EXPECT_EQ(g.r().first<Translator_flag>()->imageXscale, 1.5) << "en is no longer current";
  Translator_Popup* p = g.get<Translator_Popup>();
  EXPECT_EQ(p->text, Trans("idiom"));
  EXPECT_EQ(p->text_button, Trans("close"));
  // Guards against a translation that is still English, which the comparison with Trans() alone
  // would let through.
  EXPECT_NE(p->text_button, "Close");
  // Closing restarts the screen and removes the popup and its flags, so neither p nor de may be
  // used after this.
  g.click(p->buttonX(), p->buttonY());
  g.frames(2);
  EXPECT_EQ(g.count<Translator_flag>(), 0);
  EXPECT_EQ(g.count<Translator_Popup>(), 0);
  EXPECT_EQ(g.r().roomName(), "Room_Menu");
  EXPECT_TRUE(g.drew(Trans("play")));
  EXPECT_FALSE(g.drew("Play"));
}

// French sets a no-break space before the colon that joins a label and its value: on the
// settings popup's sound row and after each role of the credits.
TEST(SettingsPopup, FrenchJoinsALabelAndItsValueWithANoBreakSpaceBeforeTheColon) {
  GameSetup s;
  s.language = "fr";
  Game g(s);
  Sound_Adapter_set(true);
  openSettings(g);
  EXPECT_TRUE(g.drew("Son\u00a0: Activé"));
  // The label joined without the no-break space must not appear, so a plain colon cannot pass
  // unnoticed.
  EXPECT_FALSE(g.drew("Son: Activé"));
  // Closes the settings popup first, since the credits button does not answer while a popup is
  // open.
  g.click(540, 1900);
  g.frames(2);
  g.clickOn<Credits>();
  g.frames(4);
  const std::string t = creditsText();
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the first role.
  EXPECT_EQ(t.rfind("Chef de projet\u00a0: \n", 0), 0u) << t;
  EXPECT_NE(t.find("Programmeur\u00a0: \n"), std::string::npos) << t;
  EXPECT_TRUE(g.drew(t));
  Translator_load("en");
}

TEST(LanguageButton, OpensTheChooserByItselfOnTheFirstStartOnly) {
  const std::string dir = std::string(ZERINDEL_BINARY_DIR) + "/test_data/first_start";
  // A marker left by an earlier run would keep the chooser shut, so the directory is cleared
  // first.
  std::filesystem::remove_all(dir);
  {
    // The inner block ends the first game before the second one starts on the same directory.
    GameSetup s;
    s.languageAsked = false;
    s.dataDir = dir;
    Game g(s);
    // No frame has been advanced yet, so the chooser must have opened while the room was starting.
    EXPECT_EQ(g.count<Translator_Popup>(), 1) << "open before any press";
    EXPECT_TRUE(g.d().storage().exists(kLanguageAskedFile));
    g.frames(4);
    g.click(540, 1900);  // closed without a pick
    g.frames(2);
    EXPECT_EQ(g.count<Translator_Popup>(), 0) << "the restart does not ask again";
  }
  GameSetup s;
  s.languageAsked = false;  // the marker on disk decides
  s.dataDir = dir;
  Game again(s);
  again.frames(2);
  // The second game gets the same setup as the first, so only the marker kept on disk can hold the
  // chooser back.
  EXPECT_EQ(again.count<Translator_Popup>(), 0);
}

TEST(LanguageButton, IsAbsentInInstantGamesAndDeafUnderAPopup) {
  {
    GameSetup s;
    s.config = "InstantGames";
    // With no marker stored, another config would open the chooser at the start, so its absence
    // here is due to the config.
    s.languageAsked = false;
    Game g(s);
    g.frames(2);
    EXPECT_EQ(g.count<Translator_button>(), 0);
    EXPECT_EQ(g.count<Translator_Popup>(), 0);
  }
  Game g;
  g.frames(2);
  Translator_button* b = g.get<Translator_button>();
  EXPECT_EQ(b->x, 30);
  EXPECT_EQ(b->y, 30);
  g.clickOn<Settings>();
  g.frames(4);
  // Clears the sounds made so far, so that the last check covers just the click on the covered
  // button.
  g.sounds();
  g.click(30, 30);  // outside the settings frame: the settings popup closes, nothing opens
  EXPECT_EQ(g.count<Translator_Popup>(), 0);
  EXPECT_TRUE(g.sounds().empty());
}
