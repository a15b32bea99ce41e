#include "screens/review_popup.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "presentation/view_scaler.h"
#include "services/review.h"
#include "text/translator.h"

namespace {

struct Title {
  std::string_view code, text;
};
constexpr Title kTitles[] = {
    // The informal "you" of the reminders; French sets a no-break space before "?".
    {"ar", "هل أعجبتك اللعبة؟"},     {"de", "Gefällt dir das Spiel?"},  {"en", "Do you like the game?"},
    {"es", "¿Te gusta el juego?"},   {"fi", "Pidätkö pelistä?"},        {"fr", "Le jeu te plaît\u00a0?"},
    {"hr", "Sviđa li ti se igra?"},  {"id", "Suka permainan ini?"},     {"it", "Ti piace il gioco?"},
    {"no", "Liker du spillet?"},     {"pl", "Podoba ci się gra?"},      {"pt", "Gostou do jogo?"},
    {"ru", "Тебе нравится игра?"},   {"sr", "Да ли ти се свиђа игра?"}, {"sv", "Gillar du spelet?"},
    {"tl", "Gusto mo ba ang laro?"},
};

}  // namespace

std::string_view reviewPopupTitle(std::string_view code) {
  for (const Title& t : kTitles)
    if (t.code == code) return t.text;
  return "Do you like the game?";
}

void Popup_Review::onCreate() {
  Popup::onCreate();
  if (reviewDone()) {
    destroy();
    return;
  }
  text.clear();
  text_button.clear();
  // The frame reaches as far above the title as every popup's frame reaches above its own.
  Graphics& g = runtime().graphics();
  if (const double above = g.spriteOriginY(sprite); above > 0)
    frameYscale = (kTitleAbove + kTitleBelowTop) / above;
}

void Popup_Review::onStep() {
  if (closed() || !alive()) return;
  Runtime& r = runtime();
  // A press on a star is the review; anything else is the popup base's closing rule.
  if (!guarded() && r.input().leftPressed) {
    const double gx = mouse_gui_x(), gy = mouse_gui_y();
    const double cx = X_toGUI(x), cy = Y_toGUI(y);
    for (const Offset& s : kStars)
      if (std::hypot(gx - (cx + s.dx), gy - (cy + s.dy)) < kStarReach) {
        userEvent0();
        return;
      }
  }
  Popup::onStep();
}

void Popup_Review::userEvent0() {
  openReviewPrompt();
  close();
}

void Popup_Review::onDrawGui() {
  Graphics& g = runtime().graphics();
  const double cx = X_toGUI(x), cy = Y_toGUI(y);
  g.setColor(color);
  g.setAlpha(1);
  g.text(cx, cy - kTitleAbove, std::string(reviewPopupTitle(Translator_ISO_639())), Font::Font_50,
         HAlign::Center, VAlign::Middle);
  SpriteId star = g.sprite("Spr_Review_star");
  for (const Offset& s : kStars)
    g.drawSprite(star, 0, cx + s.dx, cy + s.dy, kStarScale, kStarScale, 0, colors_basic::white);
}
