/*
 * Checks what NullGraphics reports back rather than any pixels. Built-in sprite metrics are
 * compared with those of CairoGraphics, so layouts that read them agree under either service. The
 * other tests pin down its kept state, its image and sprite ids, the log of saved paths, and the
 * text size formula.
 */
#include <gtest/gtest.h>

#include "frame_pixels.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/graphics_null.h"

namespace {

TEST(NullGraphicsTest, KnowsTheSameBuiltInSpritesAsTheDrawingService) {
  NullGraphics null;
  CairoGraphics cairo(ZERINDEL_TEST_ASSETS, nullptr);
  for (const char* name : {"Spr_Node", "Spr_Particle"}) {
    SCOPED_TRACE(name);
    SpriteId a = null.sprite(name), b = cairo.sprite(name);
    ASSERT_NE(a, 0);
    EXPECT_EQ(null.spriteWidth(a), cairo.spriteWidth(b));
    EXPECT_EQ(null.spriteHeight(a), cairo.spriteHeight(b));
    EXPECT_EQ(null.spriteOriginX(a), cairo.spriteOriginX(b));
    EXPECT_EQ(null.spriteOriginY(a), cairo.spriteOriginY(b));
    EXPECT_EQ(null.spriteFrames(a), 1);
  }
  EXPECT_EQ(null.sprite("Spr_Nothing"), 0);
}

TEST(NullGraphicsTest, KeepsStateImagesAndSprites) {
  NullGraphics g;
  g.setColor({1, 2, 3});
  // Alpha is clamped, so 3 reads back as 1.
  g.setAlpha(3);
  EXPECT_EQ(g.color(), (Color{1, 2, 3}));
  EXPECT_EQ(g.alpha(), 1);
  g.setGuiSize(540, 960);
  // One bad dimension drops the whole call: the valid 5 isn't taken either, and the height stays
  // 960.
  g.setGuiSize(-1, 5);  // ignored
  EXPECT_EQ(g.guiWidth(), 540);
  EXPECT_EQ(g.guiHeight(), 960);
  EXPECT_FALSE(g.saveScreenPng("screen.png"));  // no frame yet
  g.beginFrame(identityCamera(270, 480), 270, 480);
  EXPECT_EQ(g.windowWidth(), 270);

  ImageId img = g.createImage(40, 30);
  // An empty size gives id 0, the same value an unknown sprite name gives.
  EXPECT_EQ(g.createImage(0, 30), 0);
  EXPECT_EQ(g.imageWidth(img), 40);
  EXPECT_EQ(g.imageHeight(img), 30);
  g.setTarget(img);
  EXPECT_EQ(g.space(), DrawSpace::Image);
  g.resetTarget();
  EXPECT_EQ(g.space(), DrawSpace::World);
  SpriteId s = g.spriteFromImage(img, 0, 0, 20, 10, 10, 5);
  EXPECT_EQ(g.spriteWidth(s), 20);
  EXPECT_EQ(g.spriteOriginY(s), 5);

  EXPECT_TRUE(g.saveImagePng(img, "a.png"));
  EXPECT_TRUE(g.saveSpritePng(s, "b.png"));
  EXPECT_TRUE(g.saveScreenPng("c.png"));
  g.freeImage(img);
  g.freeSprite(s);
  EXPECT_FALSE(g.imageExists(img));
  EXPECT_FALSE(g.saveImagePng(img, "d.png"));
  EXPECT_FALSE(g.saveSpritePng(s, "e.png"));
  // Only saves that succeeded are listed, in call order; the refused screen.png, d.png and e.png
  // leave no entry.
  EXPECT_EQ(g.savedPaths(), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
}

TEST(NullGraphicsTest, MeasureIsAnEstimateByCharactersAndLines) {
  NullGraphics g;
  // Width is the longest line's character count * 0.55 * font size; height is lines * 1.2 * font
  // size. A trailing newline opens one more line, so "ab\nabcd\n" at size 30 is 4 characters wide
  // and 3 lines high: 66 by 108.
  struct Case {
    const char* text;
    Font font;
    double w, h;
  };
  const Case cases[] = {
      {"Level", Font::Font_30, 5 * 0.55 * 30, 1.2 * 30},
      {"Level", Font::Font_50, 5 * 0.55 * 50, 1.2 * 50},
      {"ab\nabcd\n", Font::Font_30, 4 * 0.55 * 30, 3 * 1.2 * 30},
      {"Уровень", Font::Font_30, 7 * 0.55 * 30, 1.2 * 30},  // characters, not bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(g.measureText(c.text, c.font).w, c.w);
    EXPECT_DOUBLE_EQ(g.measureText(c.text, c.font).h, c.h);
  }
}

}  // namespace
