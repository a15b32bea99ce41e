#include "tools/creator_order.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "figures/solution_check.h"
#include "platform/core/runtime.h"
#include "presentation/palette.h"
#include "presentation/view_scaler.h"
#include "tools/figure_render.h"

namespace {

// Slots run down from y 200 in steps of 100; a new column starts 200 to the right once y would
// pass the canvas height less 200. The thumbnail stands 50 right of its label's point.
constexpr double kFirstX = 100, kFirstY = 200, kStepY = 100, kStepX = 200, kBottomMargin = 200;
constexpr double kThumbOffset = 50;
constexpr int kOrderPalette = 5;

}  // namespace

// --- slot label ------------------------------------------------------------------------------

void Creator_Order_Level::onCreate() {
  depth = -1;
}

std::optional<Rect> Creator_Order_Level::imageBox() const {
  return Rect{x - kGap - kWidth, y - kHeight / 2, kWidth, kHeight};
}

void Creator_Order_Level::onDraw() {
  Graphics& g = runtime().graphics();
  const Rect b = *imageBox();
  const double r = b.h / 2;
  // A pill in the tint: a bar with round ends.
  g.setAlpha(1);
  g.setColor(tint);
  g.rectangle(b.x + r, b.y, b.x + b.w - r, b.y + b.h, false);
  g.circle(b.x + r, b.y + r, r, false);
  g.circle(b.x + b.w - r, b.y + r, r, false);
  g.setColor(solved ? colors_basic::white : Color{255, 0, 0});
  g.text(b.x + b.w / 2, b.y + b.h / 2, std::to_string(level), Font::Font_30, HAlign::Center, VAlign::Middle);
}

void Creator_Order_Level::onPressedOnImage() {
  // The game plays the level order compiled into it, not the edited one.
  runtime().game().level = level + 1;
  runtime().gotoRoom("Room_Game");
}

void Creator_Order_Level::dumpFields(nlohmann::ordered_json& out) const {
  out["level"] = level;
  out["figure"] = figure;
  out["solved"] = solved;
  out["tint"] = colorToJson(tint);
}

// --- thumbnail -------------------------------------------------------------------------------

void Creator_Order_Figure::onCreate() {
  depth = 0;
  sprite = FigureToSprite(figure, kSide, kSide);
  if (!sprite) runtime().log("Creator_Order_Figure: figure " + std::to_string(figure) + " gives no image");
}

void Creator_Order_Figure::onCleanUp() {
  if (sprite) runtime().graphics().freeSprite(sprite);
  sprite = 0;
}

std::optional<Rect> Creator_Order_Figure::imageBox() const {
  // Without an image the slot still takes presses where the image would be.
  return Rect{x - kSide / 2.0, y - kSide / 2.0, double(kSide), double(kSide)};
}

void Creator_Order_Figure::onPressedOnImage() {
  pressed = true;
  runtime().log(std::to_string(level) + " -> " + std::to_string(figure));
}

void Creator_Order_Figure::onLeftReleased() {
  if (!pressed) return;
  pressed = false;
  Runtime& r = runtime();
  const double mx = r.mouseX(), my = r.mouseY();
  Creator_Order_Level* target = r.first<Creator_Order_Level>([&](const Creator_Order_Level& l) {
    const Rect b = *l.imageBox();
    return mx >= b.x && mx < b.x + b.w && my >= b.y && my < b.y + b.h;
  });
  if (!target) return;
  if (auto* c = r.first<Creator_Order_Controller>()) c->move(level, target->level);
}

void Creator_Order_Figure::onDrawEnd() {
  if (!pressed) return;
  Graphics& g = runtime().graphics();
  g.setAlpha(1);
  g.setColor(colors_basic::black);
  g.line(x, y, runtime().mouseX(), runtime().mouseY(), 2);
}

void Creator_Order_Figure::dumpFields(nlohmann::ordered_json& out) const {
  out["level"] = level;
  out["figure"] = figure;
  out["pressed"] = pressed;
  out["image"] = sprite != 0;
}

// --- controller ------------------------------------------------------------------------------

void Creator_Order_Controller::onCreate() {
  // Thumbnails draw in the palette's c2 on white and labels carry white numbers on its c1: the
  // violet palette keeps both readable, where a pale one left from another screen would not.
  Figures_Color(kOrderPalette);
  create_list();
}

void Creator_Order_Controller::create_list() {
  Runtime& r = runtime();
  r.destroyAll<Creator_Order_Level>();
  r.destroyAll<Creator_Order_Figure>();
  if (!list_game) list_game = Cretor_Figures_Lists().list_game;
  double x = kFirstX, y = kFirstY;
  const std::vector<int>& list = *list_game;
  for (std::size_t a = 0; a < list.size(); ++a) {
    const int f = list[a];
    const int position = static_cast<int>(a);
    r.log(std::to_string(a) + ": " + std::to_string(f));
    const bool solved = figures::confirmIfSolved(f);
    r.create<Creator_Order_Level>(x, y, -1, [&](Creator_Order_Level& l) {
      l.level = position;
      l.figure = f;
      l.tint = colors().c1;
      l.solved = solved;
    });
    r.create<Creator_Order_Figure>(x + kThumbOffset, y, 0, [&](Creator_Order_Figure& t) {
      t.level = position;
      t.figure = f;
    });
    y += kStepY;
    if (y > r.roomHeight() - kBottomMargin) {
      y = kFirstY;
      x += kStepX;
    }
  }
}

void Creator_Order_Controller::move(int from, int to) {
  if (!list_game) return;
  std::vector<int>& list = *list_game;
  if (from < 0 || from >= static_cast<int>(list.size())) return;
  const int f = list[from];
  list.erase(list.begin() + from);
  to = std::clamp(to, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + to, f);
  create_list();
}

std::string Creator_Order_Controller::orderLine() const {
  std::string line = "[";
  if (list_game)
    for (std::size_t i = 0; i < list_game->size(); ++i)
      line += (i ? "," : "") + std::to_string((*list_game)[i]);
  return line + "]";
}

void Creator_Order_Controller::onStep() {
  Runtime& r = runtime();
  // The editor scrolls sideways only: its columns run off the right of the canvas.
  double dx = 0;
  if (r.keyHeld(kKeyRight)) dx += kScroll;
  if (r.keyHeld(kKeyLeft)) dx -= kScroll;
  if (dx != 0) {
    if (ViewScaler_Tessaro())
      ViewScaler_move(ViewScaler_getX() + dx, ViewScaler_getY());
    else
      r.camera().view.x += dx;
  }
  if (r.keyPressed(kKeySpace)) r.log(orderLine());
}

void Creator_Order_Controller::dumpFields(nlohmann::ordered_json& out) const {
  out["list_game"] = list_game ? nlohmann::ordered_json(*list_game) : nlohmann::ordered_json();
  out["view_x"] = runtime().camera().view.x;
}
