#include "screens/game_controller.h"

#include <cmath>
#include <numbers>
#include <string>

#include "board/board_hooks.h"
#include "board/choose_node.h"
#include "board/custom_figure.h"
#include "board/figure_load.h"
#include "board/game_edge.h"
#include "board/game_node.h"
#include "board/hint_hand.h"
#include "board/pointer.h"
#include "board/work_space.h"
#include "figures/figure_table.h"
#include "presentation/palette.h"
#include "presentation/particles.h"
#include "presentation/view_scaler.h"
#include "records/game_options.h"
#include "records/progress.h"
#include "records/sound_switch.h"
#include "screens/game_options_popup.h"
#include "screens/review_popup.h"
#include "services/configuration.h"
#include "services/lifecycle.h"
#include "text/translator.h"

namespace {

constexpr double kHeaderHeight = 200;
constexpr double kMargin = 0.1;

int levelCount() {
  return static_cast<int>(figures::Figures_Order_Array().size());
}

}  // namespace

// --- Game_Controller ----------------------------------------------------------------------------

void Game_Controller::onCreate() {
  depth = 1;
  particles_init();
  // The board takes no press while a popup covers it.
  boardHooks(runtime()).popupOpen = [] { return ItsPopupOn(); };
  LoadNewGame();
  // The buttons stand in their places from the screen's first frame: the view is fitted
  // before the screen's entities are made.
  Runtime& r = runtime();
  const double w = r.roomWidth(), h = r.roomHeight();
  r.create<Game_Back>(0, 0, 0);  // it places itself on the header
  r.create<Game_ReDo>(w / 2 - 180, h - 200, 0);
  r.create<Game_Restart>(w / 2, h - 200, 0);
  r.create<Game_Hint>(w / 2 + 180, h - 200, 0);
}

void Game_Controller::LoadNewGame() {
  Runtime& r = runtime();
  r.destroyAll<Pointer>();
  r.destroyAll<Game_ChooseNode>();
  r.destroyAll<Game_PathPointer_Hand>();
  LifeCycle_GamePlay_Start();
  const WorkSpaceRect w = WorkSpace();
  if (const CustomFigure* custom = customFigure()) {
    Figures_Color(kCustomPalette);
    Figure_Place<Game_Node, Game_Edge>(custom->record, w.left, w.up, w.W, w.H, kMargin);
  } else {
    Figures_Color(r.game().level);
    if (auto id = figures::Figures_Order_ByIndex(r.game().level - 1)) {
      Figure_Load<Game_Node, Game_Edge>(*id, w.left, w.up, w.W, w.H, kMargin);
    } else {
      r.destroyAll<Game_Node>();
      r.destroyAll<Game_Edge>();
      r.log("LoadNewGame: the level order has no level " + std::to_string(r.game().level));
    }
  }
  r.create<Game_ChooseNode>(0, 0, 0);
  const bool directions = GameOptions_get().directions;
  for (Game_Edge* e : r.each<Game_Edge>()) e->directions = directions;
  recolor();
}

void Game_Controller::recolor() {
  Runtime& r = runtime();
  for (Game_ReDo* b : r.each<Game_ReDo>()) b->imageBlend = colors().c1;
  for (Game_Restart* b : r.each<Game_Restart>()) b->imageBlend = colors().c1;
  for (Game_Hint* b : r.each<Game_Hint>()) b->imageBlend = colors().c1;
  for (Game_Options* b : r.each<Game_Options>()) b->color = colors().c1;
  // The back arrow too, or it would keep the colour of the first level played.
  for (Game_Back* b : r.each<Game_Back>()) b->color = colors().c1;
  // The board as it stands: a switch of contrast keeps the path drawn so far.
  for (Game_Node* n : r.each<Game_Node>()) n->color = n->imageBlend = colors().c2;
  for (Game_Edge* e : r.each<Game_Edge>()) {
    e->color = colors().c1;
    e->color_back = colors().gray;
  }
  for (Game_Pointer* p : r.each<Game_Pointer>()) p->color = colors().c1;
}

void Game_Controller::onAlarm(int index) {
  if (index == 1) runtime().create<Game_DONE>(0, 0, Popup::kDepth);
}

void Game_Controller::onDraw() {
  Graphics& g = runtime().graphics();
  const double top = ViewScaler_getTop();
  g.setAlpha(1);
  g.setColor(colors().c1);
  g.rectangle(ViewScaler_getLeft(), top, ViewScaler_getRight(), top + kHeaderHeight, false);
  const std::string header =
      customFigure() ? Trans("custom_figure") : Trans("level") + " " + std::to_string(runtime().game().level);
  drawWhiteText(g, ViewScaler_getCenter(), top + 100, header, Font::Font_50);
}

void Game_Controller::onCleanUp() {
  boardHooks(runtime()).popupOpen = nullptr;
  particles_delete();
  LifeCycle_GamePlay_End();
}

// --- buttons ------------------------------------------------------------------------------------

void Game_Back::onCreate() {
  iconName = "Spr_Icon_Back";
  color = colors().c1;
  Parent_image_Centered::onCreate();
  imageXscale = imageYscale = 4;
  placeInView();
}

void Game_Back::placeInView() {
  // Against the view's left edge, as the options button stands against its right one: on a
  // screen wider than the canvas (a turned phone, a tablet) the arrow keeps to the corner.
  x = ViewScaler_getLeft() + 70;
  y = ViewScaler_getTop() + 100;
}

void Game_Back::onPressedOnImage() {
  if (ItsPopupOn()) return;
  Sound_Adapter_play(kSoundClick);
  const CustomFigure* custom = customFigure();
  runtime().gotoRoom(custom ? custom->backTo : "Room_Levels");
}

void Game_ReDo::onCreate() {
  iconName = "Spr_Icon_Undo";
  Button_Icon::onCreate();
  imageBlend = colors().c1;
}

void Game_ReDo::onPressedOnImage() {
  if (ItsPopupOn()) return;
  Sound_Adapter_play(kSoundClick);
  Game_Pointer_Back();
}

void Game_Restart::onCreate() {
  iconName = "Spr_Icon_Restart";
  Button_Icon::onCreate();
  imageBlend = colors().c1;
}

void Game_Restart::onPressedOnImage() {
  if (ItsPopupOn()) return;
  Sound_Adapter_play(kSoundClick);
  if (Game_Controller* c = runtime().first<Game_Controller>()) c->LoadNewGame();
}

void Game_Hint::onCreate() {
  iconName = "Spr_Icon_Hint";
  Button_Icon::onCreate();
  imageBlend = colors().c1;
}

void Game_Hint::onPressedOnImage() {
  if (ItsPopupOn()) return;
  Runtime& r = runtime();
  Sound_Adapter_play(kSoundClick);
  if (Game_Controller* c = r.first<Game_Controller>()) c->LoadNewGame();
  // The hint is free on every desktop build and on a site of one's own; elsewhere a rewarded
  // advertisement grants it.
  if (hintIsFree())
    LifeCycle_ShowRewardAd_Callback(true);
  else
    LifeCycle_ShowRewardAd();
}

void Game_Hint::onDraw() {
  Button_Icon::onDraw();
  const Rect b = *imageBox();
  Graphics& g = runtime().graphics();
  g.setAlpha(1);
  g.setColor(Color{230, 40, 40});
  g.circle(b.x + b.w, b.y, kBadgeRadius, false);
  g.setColor(colors_basic::white);
  g.text(b.x + b.w, b.y, "AD", Font::Font_30, HAlign::Center, VAlign::Middle);
}

void Game_Options::onCreate() {
  iconName = "Spr_Icon_Options";
  color = colors().c1;
  Parent_image_Centered::onCreate();
  imageXscale = imageYscale = 4;
  placeInView();
}

void Game_Options::placeInView() {
  x = ViewScaler_getRight() - 70;
  y = ViewScaler_getTop() + 100;
}

void Game_Options::onPressedOnImage() {
  if (ItsPopupOn()) return;
  runtime().create<Game_Options_Popup>(0, 0, Popup::kDepth);
}

// --- Game_DONE ----------------------------------------------------------------------------------

void Game_DONE::onCreate() {
  Popup::onCreate();
  // A custom figure is no level: nothing to record, nothing for the cloud.
  if (!customFigure()) {
    Progress_DONE();
    LifeCycle_Level_Success();
  }
  LifeCycle_GamePlay_End();
  // After a custom figure there is no next one: the button closes the popup, and the screen.
  text_button = Trans(customFigure() ? "close" : "next");
  allSolved = !customFigure() && runtime().game().level >= levelCount();
  Sound_Adapter_play(kSoundLevelComplete);
  star_ = screenSprite("Spr_Game_Star");
  madeIn_ = runtime().frameCount();
  title_ = screenSprite("Spr_Game_Title");
}

void Game_DONE::onDraw() {
  Popup::onDraw();
  Graphics& g = runtime().graphics();
  struct Star {
    double dx, dy, scale, angle;
  };
  static constexpr Star kStars[] = {
      {0, -200, 1, 0},       {-180, -90, 0.11, 10}, {-150, -315, 0.14, 10},
      {180, -150, 0.12, 10}, {160, -330, 0.19, 10},
  };
  for (const Star& s : kStars) drawCentered(g, star_, 0, x + s.dx, y + s.dy, s.scale, s.scale, s.angle);
  drawCentered(g, title_, 0, x, y + 130);
  g.setAlpha(1);
  g.setColor(color);
  const std::string ribbon = ribbonText();
  const Font font = g.measureText(ribbon, Font::Font_50).w > kRibbonText ? Font::Font_30 : Font::Font_50;
  g.text(x, y + 130, ribbon, font, HAlign::Center, VAlign::Middle);
  drawBurst(g);
}

std::string Game_DONE::ribbonText() const {
  return Trans(allSolved ? "all_solved" : "message_win");
}

void Game_DONE::drawBurst(Graphics& g) const {
  const double age = static_cast<double>(runtime().frameCount() - madeIn_);
  if (age >= kBurstFrames) return;
  const double t = age / kBurstFrames;
  const double out = 1 - (1 - t) * (1 - t);  // fast at first, slowing as it spreads
  const double cx = x, cy = y - 200;
  for (int i = 0; i < kBurstStars; ++i) {
    // Evenly round, every other star a little nearer and smaller, each turning as it flies.
    const double a = (i + 0.5) * 2 * std::numbers::pi / kBurstStars;
    const double reach = kBurstReach * (i % 2 ? 0.72 : 1.0) * out;
    const double scale = (i % 2 ? 0.07 : 0.1) * (1 - 0.4 * t);
    drawCentered(g, star_, 0, cx + std::cos(a) * reach, cy + std::sin(a) * reach, scale, scale,
                 200 * t + 25 * i, colors_basic::white, 1 - t * t);
  }
}

void Game_DONE::dumpFields(nlohmann::ordered_json& out) const {
  Popup::dumpFields(out);
  out["ribbon"] = ribbonText();
  out["burst"] = runtime().frameCount() - madeIn_ < static_cast<std::uint64_t>(kBurstFrames);
}

void Game_DONE::onClose() {
  Runtime& r = runtime();
  if (const CustomFigure* custom = customFigure()) {
    r.gotoRoom(custom->backTo);
    return;
  }
  // After the last level there is no next figure: the levels screen shows them all solved.
  // The interstitial has its chance here as after every other level.
  if (r.game().level >= levelCount()) {
    r.gotoRoom("Room_Levels");
    LifeCycle_ShowAd();
    return;
  }
  const int completed = r.game().level;
  r.game().level += 1;
  if (Game_Controller* c = r.first<Game_Controller>()) c->LoadNewGame();
  LifeCycle_ShowAd();
  // The mobile builds ask once for a store review, when the tenth level's popup closes.
  if (reviewDueAfter(completed)) r.create<Popup_Review>(0, 0, Popup::kDepth);
}

void startGameRoom(Runtime& r) {
  r.create<Game_Controller>(0, 0, 1);
  r.create<Game_Options>(0, 0, 0);
}
