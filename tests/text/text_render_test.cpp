// Every text of every language drawn with the game's own font: real glyphs only, Arabic shaped
// and right to left, and the texts fit the boxes they stand in. Also writes the language sheet,
// build/screens/text_sheet.png, for a person to look at.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/graphics_cairo.h"
#include "text/translator.h"

namespace {

struct Shaped {
  int unknownGlyphs = 0;
  std::vector<std::string> families;  // of every run
  std::vector<int> levels;            // bidi level of every run (odd: right to left)
  std::vector<PangoGlyph> glyphs;     // in visual order
};

class Shaper {
 public:
  Shaper() {
    // Registers the bundled font with fontconfig, as the game does.
    graphics_ = std::make_unique<CairoGraphics>(ZERINDEL_TEST_ASSETS, nullptr);
    map_ = pango_cairo_font_map_new();
    ctx_ = pango_font_map_create_context(map_);
    desc_ = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_absolute_size(desc_, 50 * PANGO_SCALE);
  }
  ~Shaper() {
    pango_font_description_free(desc_);
    g_object_unref(ctx_);
    g_object_unref(map_);
  }
  Shaped shape(const std::string& text) {
    Shaped out;
    PangoLayout* l = pango_layout_new(ctx_);
    pango_layout_set_font_description(l, desc_);
    pango_layout_set_text(l, text.c_str(), -1);
    for (GSList* line = pango_layout_get_lines_readonly(l); line; line = line->next)
      for (GSList* r = static_cast<PangoLayoutLine*>(line->data)->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
        out.families.push_back(pango_font_description_get_family(d));
        pango_font_description_free(d);
        out.levels.push_back(run->item->analysis.level);
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
          PangoGlyph g = run->glyphs->glyphs[i].glyph;
          if (g & PANGO_GLYPH_UNKNOWN_FLAG) ++out.unknownGlyphs;
          out.glyphs.push_back(g);
        }
      }
    g_object_unref(l);
    return out;
  }
  CairoGraphics& graphics() { return *graphics_; }

 private:
  std::unique_ptr<CairoGraphics> graphics_;
  PangoFontMap* map_ = nullptr;
  PangoContext* ctx_ = nullptr;
  PangoFontDescription* desc_ = nullptr;
};

}  // namespace

TEST(TextDrawing, EveryTextOfEveryLanguageHasRealGlyphsOfTheBundledFont) {
  Shaper s;
  int shaped = 0;
  for (auto& [code, record] : Translator_Source())
    for (auto& [key, text] : record) {
      Shaped r = s.shape(text);
      EXPECT_EQ(r.unknownGlyphs, 0) << code << " " << key << ": " << text;
      for (const std::string& f : r.families)
        EXPECT_EQ(f, "DejaVu Sans") << code << " " << key << ": " << text;
      ++shaped;
    }
  EXPECT_EQ(shaped, static_cast<int>(std::size(kLanguageCodes) * std::size(kTextKeys)));
}

TEST(TextDrawing, ArabicIsJoinedAndRunsRightToLeft) {
  Shaper s;
  for (auto& [key, text] : Translator_Source().at("ar")) {
    if (key == "title" || key == "label_separator") continue;  // Latin letters, or none at all
    Shaped r = s.shape(text);
    ASSERT_FALSE(r.levels.empty()) << key;
    EXPECT_TRUE(std::any_of(r.levels.begin(), r.levels.end(), [](int l) { return l % 2 == 1; })) << key;
  }
  // Letters take their joined forms: the word is not its letters drawn one by one.
  const std::string word = "العب";  // "play"
  Shaped joined = s.shape(word);
  std::vector<PangoGlyph> isolated;
  for (const char* letter : {"ا", "ل", "ع", "ب"}) {
    Shaped one = s.shape(letter);
    isolated.insert(isolated.end(), one.glyphs.begin(), one.glyphs.end());
  }
  std::vector<PangoGlyph> reversed(isolated.rbegin(), isolated.rend());
  EXPECT_NE(joined.glyphs, isolated);
  EXPECT_NE(joined.glyphs, reversed);
  // Right to left: the first letter's glyph (alef) is drawn last, at the right end.
  ASSERT_EQ(joined.glyphs.size(), 4u);
  EXPECT_EQ(joined.glyphs.back(), s.shape("ا").glyphs.front());
}

// The boxes texts stand in, in world units: the popup title in Font_50 inside the large frame's
// panel, the button labels in the 12 x 5 button, the Play label centred 50 right of the wide
// button's middle beside the play icon (the 50-unit button at 10 x 4, 500 across, less the icon
// and a margin), "Fantastic!" inside the level-complete ribbon, and the settings rows from the
// frame's left + 300 to the panel's right edge.
TEST(TextDrawing, TextsFitTheirBoxes) {
  Shaper s;
  CairoGraphics& g = s.graphics();
  struct Box {
    std::vector<std::string> keys;
    Font font;
    double width;
  };
  const double panel = 896 - 2 * 16;  // the frame's white panel
  const std::vector<Box> boxes = {
      {{"game_options", "settings", "credits", "idiom"}, Font::Font_50, panel - 2 * 40},
      {{"close", "next"}, Font::Font_50, 384 - 2 * 24},
      {{"play"}, Font::Font_50, 320},
      {{"message_win"}, Font::Font_50, 480},
      {{"privacy", "idiom"}, Font::Font_50, panel + 16 - 300 - 30},
      {{"levels"}, Font::Font_50, 1080 - 2 * 150},
  };
  for (auto& [code, record] : Translator_Source()) {
    for (const Box& b : boxes)
      for (const std::string& key : b.keys) {
        const double w = g.measureText(record.at(key), b.font).w;
        EXPECT_LE(w, b.width) << code << " " << key << ": " << record.at(key) << " is " << w << " wide";
      }
    for (const char* state : {"on", "off"}) {
      const std::string row = record.at("sound") + record.at("label_separator") + record.at(state);
      const double w = g.measureText(row, Font::Font_50).w;
      EXPECT_LE(w, panel + 16 - 300 - 30) << code << " sound row: " << row << " is " << w << " wide";
    }
  }
}

TEST(TextDrawing, WritesTheLanguageSheet) {
  Shaper s;
  CairoGraphics& g = s.graphics();
  const TextTable& table = Translator_Source();
  // Four by four language blocks; each lists the keys with their texts in Font_30.
  const int keys = static_cast<int>(std::size(kTextKeys));
  const int keyW = 420, textW = 960, lineH = 42, blockW = keyW + textW + 40, blockH = (keys + 2) * lineH + 30;
  const int cols = 4, rows = 4;
  ImageId img = g.createImage(cols * blockW, rows * blockH);
  ASSERT_NE(img, 0);
  g.setTarget(img);
  g.clear(colors_basic::white);
  int i = 0;
  for (auto& [code, record] : table) {
    const double bx = (i % cols) * blockW + 20, by = (i / cols) * blockH + 15;
    g.setColor({226, 232, 240});
    g.rectangle(bx - 10, by - 5, bx + blockW - 30, by + blockH - 20, false);
    g.setColor({40, 40, 120});
    g.text(bx, by, code, Font::Font_50);
    int line = 0;
    for (std::string_view key : kTextKeys) {
      const double y = by + 60 + line * lineH;
      g.setColor({110, 110, 110});
      g.text(bx, y, key, Font::Font_30);
      g.setColor(colors_basic::black);
      g.text(bx + keyW, y, record.at(std::string(key)), Font::Font_30);
      ++line;
    }
    ++i;
  }
  g.resetTarget();
  const auto dir = std::filesystem::path(ZERINDEL_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(g.saveImagePng(img, (dir / "text_sheet.png").string()));
  EXPECT_TRUE(std::filesystem::file_size(dir / "text_sheet.png") > 100000);
  g.freeImage(img);
}
