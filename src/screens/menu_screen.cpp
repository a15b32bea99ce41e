/*
 * Builds the menu around a controller that picks the palette, connects the board's hooks, loads
 * the demonstration figure and creates the buttons and header decoration. The hooks and particles
 * last as long as the controller, which undoes them in onCleanUp. Player buttons act through their
 * press handlers, while the tool buttons wait for a release over the same button. Sharing finishes
 * later, through an async event that may put up a short note. The header's nodes find their
 * partners one alarm after creation and then draw the lines between them.
 */
#include "screens/menu_screen.h"

#include "board/board_hooks.h"
#include "board/demonstration.h"
#include "board/figure_load.h"
#include "board/game_edge.h"
#include "board/game_node.h"
#include "board/work_space.h"
#include "platform/core/sdk.h"
#include "presentation/palette.h"
#include "presentation/particles.h"
#include "presentation/view_scaler.h"
#include "records/sound_switch.h"
#include "screens/popup.h"
#include "screens/settings_popups.h"
#include "services/lifecycle.h"
#include "services/sdk_events.h"
#include "text/translator.h"

namespace {

// Goes to Figures_Color, the call the levels screen makes with its page number.
constexpr int kMenuPalette = 5;
constexpr double kRaise = 75;
constexpr double kMargin = 0.1;

// Constellations on the header bar, either side of the title: a point of each group is a
// corner of the lines drawn, offsets from the view's top-left and top-right corners.
struct DecorPoint {
  // dx is measured inwards from the chosen edge, so a positive value moves towards the title on
  // both sides.
  double dx, dy;
  int group;
  bool fromRight;
};
// Point (200, 150) appears twice on each side because a node belongs to one group: groups 1 and 3
// form triangles, and groups 2 and 4 each add a single line from that shared corner.
constexpr DecorPoint kDecor[] = {
    {110, 60, 1, false}, {200, 150, 1, false}, {290, 80, 1, false}, {200, 150, 2, false}, {90, 170, 2, false},
    {110, 60, 3, true},  {200, 150, 3, true},  {290, 80, 3, true},  {200, 150, 4, true},  {90, 170, 4, true},
};

}  // namespace

// --- Menu_controller ----------------------------------------------------------------------------

void Menu_controller::onCreate() {
  Runtime& r = runtime();
  particles_init();
  // A varying seed: the pacing of interstitials and the creator's palette differ per launch.
  const std::uint64_t t =
      r.services().clock ? static_cast<std::uint64_t>(r.services().clock->unixSeconds()) : 0;
  // Without a clock t is 0 and the frame count alone is the seed. Seconds lie 1000003 apart, so t
  // = 2 at frame 5 gives 2000011.
  r.setSeed(t * 1000003u + r.frameCount());
  // The palette comes before the buttons, which read colors() as they are created.
  Figures_Color(kMenuPalette);
  boardHooks(runtime()).popupOpen = [] { return ItsPopupOn(); };
  // This hook captures the controller itself, so it must not outlive it; onCleanUp clears it.
  boardHooks(runtime()).demonstrationReload = [this] { LoadDemostrationFigure(kDemonstrationFigure); };
  LoadDemostrationFigure(kDemonstrationFigure);

  const double w = r.roomWidth();
  r.create<Goto_Levels>(w / 2, 1450, 0);
  r.create<Share>(w / 2 - 200, 1650, 0);
  r.create<Settings>(w / 2, 1650, 0);
  r.create<Credits>(w / 2 + 200, 1650, 0);
  // The authoring tools and the free hint stay on every desktop build.
  if (r.info().isDesktop()) {
    // The pills stand 250 either side of the centre and reach 220 each way, which leaves 60
    // between them before touchArea is applied.
    r.create<Goto_Creator>(w / 2 - 250, 1800, 0);
    r.create<Goto_Creator_Order>(w / 2 + 250, 1800, 0);
  }
  for (const DecorPoint& p : kDecor)
    r.create<Menu_Decoretive_Node>(0, 0, 0, [&](Menu_Decoretive_Node& n) {
      // The 0, 0 passed to create is no real position: placeInView works it out from this offset.
      n.group = p.group;
      n.inView = Menu_Decoretive_Node::ViewOffset{p.dx, p.dy, p.fromRight};
    });
  // The header draws with this copy, not with whatever colors() holds at the time.
  color = colors().c1;
}

// Runs for the first showing and again through the reload hook. The old nodes and edges go first,
// or two figures would share the board, and the solving starts once the new ones are loaded.
// Smaller y is higher, so a work area starting at 500 puts the figure at 425.
void Menu_controller::LoadDemostrationFigure(int id) {
  Runtime& r = runtime();
  r.destroyAll<Game_Node>();
  r.destroyAll<Game_Edge>();
  WorkSpaceRect w = WorkSpace();
  Figure_Load<Game_Node, Game_Edge>(id, w.left, w.up - kRaise, w.W, w.H, kMargin);
  Game_SolveThePuzzle(id);
}

void Menu_controller::onDraw() {
  Graphics& g = runtime().graphics();
  const double top = ViewScaler_getTop();
  g.setAlpha(1);
  g.setColor(color);
  g.rectangle(ViewScaler_getLeft(), top, ViewScaler_getRight(), top + 200, false);
  drawWhiteText(g, ViewScaler_getCenter(), top + 100, Trans("title"), Font::Font_50);
}

void Menu_controller::onCleanUp() {
  // Both hooks are emptied here because the board's hooks belong to the runtime and the reload one
  // still points at this controller.
  boardHooks(runtime()).demonstrationReload = nullptr;
  boardHooks(runtime()).popupOpen = nullptr;
  particles_delete();
}

void Menu_controller::dumpFields(nlohmann::ordered_json& out) const {
  out["color"] = colorToJson(color);
}

// --- Play ---------------------------------------------------------------------------------------

void Goto_Levels::onCreate() {
  ScreenImage::onCreate();
  imageXscale = 10;
  imageYscale = 4;
  imageBlend = colors().c2;
  play_ = screenSprite("Spr_Play");
}

void Goto_Levels::onDraw() {
  drawImage();
  Graphics& g = runtime().graphics();
  // The icon hangs from the image's left edge and so follows the button's scale; the label moves
  // 50 right of centre to make room.
  const Rect b = *imageBox();
  drawCentered(g, play_, 0, b.x + 50, y);
  g.setAlpha(1);
  drawWhiteText(g, x + 50, y, Trans("play"), Font::Font_50);
}

void Goto_Levels::onPressedOnImage() {
  if (ItsPopupOn()) return;
  Sound_Adapter_play(kSoundClick);
  runtime().gotoRoom("Room_Levels");
}

// --- icon buttons -------------------------------------------------------------------------------

void Share::onCreate() {
  iconName = "Spr_Icon_Share";
  Button_Icon::onCreate();
  imageBlend = colors().c2;
}

void Share::onPress() {
  LifeCycle_Share();
}

// Each check drops the event if it is not a share event, cannot be read or has another result, so
// a note appears just for a link that was copied.
void Share::onAsync(const AsyncEvent& event) {
  if (event.name != kShareEvents) return;
  auto type = sdkEventType(event, kShareEvents, "Share");
  if (!type || *type != "share_result") return;
  auto how = sdkEventString(event.data, "how", "Share");
  if (!how || *how != "copied") return;
  Runtime& r = runtime();
  r.destroyAll<ShareNote>();  // a second share starts the note afresh
  r.create<ShareNote>(r.roomWidth() / 2, y + ShareNote::kBelowButton, ShareNote::kDepth);
}

// --- ShareNote ----------------------------------------------------------------------------------

void ShareNote::onCreate() {
  text = Trans("share_copied");
}

void ShareNote::dumpFields(nlohmann::ordered_json& out) const {
  out["text"] = text;
  out["left"] = left;
}

void ShareNote::onStep() {
  // Counts down before testing, so a note made with 150 frames goes on its 150th step.
  if (--left <= 0) destroy();
}

void ShareNote::onDraw() {
  constexpr int kFade = 30;
  constexpr double kPadX = 48, kPanel = 32;  // the panel sprite is 32 units square
  Graphics& g = runtime().graphics();
  // Opaque until 30 frames remain, then fading evenly: 15 left gives 0.5.
  const double a = left >= kFade ? 1.0 : static_cast<double>(left) / kFade;
  // The panel grows with the text: a text 240 wide needs 240 + 96 = 336, a scale of 10.5 on the
  // 32-unit sprite.
  const double w = g.measureText(text, Font::Font_30).w + 2 * kPadX;
  drawCentered(g, g.sprite("Spr_9slice"), 0, x, y, w / kPanel, kHeight / kPanel, 0, colors().c1, a);
  g.setAlpha(a);
  g.setColor(colors_basic::white);
  g.text(x, y, text, Font::Font_30, HAlign::Center, VAlign::Middle);
}

void Settings::onCreate() {
  iconName = "Spr_Icon_Settings";
  Button_Icon::onCreate();
  imageBlend = colors().c2;
}

void Settings::onPress() {
  if (!ItsPopupOn()) runtime().create<Settings_Popup>(0, 0, Popup::kDepth);
}

void Credits::onCreate() {
  iconName = "Spr_Icon_Credits";
  Button_Icon::onCreate();
  imageBlend = colors().c2;
}

void Credits::onPress() {
  if (!ItsPopupOn()) runtime().create<Credits_Popup>(0, 0, Popup::kDepth);
}

void Release_Button::onPressedOnImage() {
  // A press made under a popup is not remembered, so the release that follows it does nothing,
  // even if the popup has closed by then.
  pressed_ = !ItsPopupOn();
}

void Release_Button::onLeftReleased() {
  if (!pressed_) return;
  // Cleared before the position is tested, so a release elsewhere also ends the press.
  pressed_ = false;
  Runtime& r = runtime();
  const Rect b = *pressArea();
  const double mx = r.mouseX(), my = r.mouseY();
  // The popup is checked again because one may have opened since the press. The right and bottom
  // edges are outside: a box from 0 to 100 takes 0 but not 100.
  if (!ItsPopupOn() && mx >= b.x && mx < b.x + b.w && my >= b.y && my < b.y + b.h) onAct();
}

void Tool_Pill::onCreate() {
  Button_Icon::onCreate();
  // The kPill constants are measured at this scale and must change along with it.
  imageXscale = 10;
  imageYscale = 4;
  imageBlend = colors().c2;
}

std::optional<Rect> Tool_Pill::pressArea() const {
  // For a pill at y 1800 this spans 1746 to 1850, 440 wide, before touchArea is applied.
  return touchArea(Rect{x - kPillHalfWidth, y + kPillTop, 2 * kPillHalfWidth, kPillBottom - kPillTop});
}

void Goto_Creator::onAct() {
  runtime().gotoRoom("Room_Creator");
}

void Goto_Creator_Order::onAct() {
  runtime().gotoRoom("Room_Creator_Order");
}

void Goto_menu::onCreate() {
  Button_Icon::onCreate();
  imageBlend = colors_basic::grey;
  placeInView();
}

void Goto_menu::onStep() {
  placeInView();  // a tool may move the view
}

void Goto_menu::placeInView() {
  x = ViewScaler_getRight() - kInset;
  y = ViewScaler_getBottom() - kInset;
}

void Goto_menu::onAct() {
  runtime().gotoRoom("Room_Menu");
}

// --- decorative nodes ---------------------------------------------------------------------------

void Menu_Decoretive_Node::onCreate() {
  // Linking waits for the alarm because nodes are created one by one: the first would find no
  // partners if it looked now.
  alarm[0] = 1;
  placeInView();
}

// A node without an offset keeps the position it was created with.
void Menu_Decoretive_Node::placeInView() {
  if (!inView) return;
  x = inView->fromRight ? ViewScaler_getRight() - inView->dx : ViewScaler_getLeft() + inView->dx;
  y = ViewScaler_getTop() + inView->dy;
}

void Menu_Decoretive_Node::onAlarm(int index) {
  if (index != 0) return;
  // Emptied first, so that another run cannot list a partner twice.
  array.clear();
  for (Menu_Decoretive_Node* n : runtime().each<Menu_Decoretive_Node>())
    if (n != this && n->group == group) array.push_back(n);
}

void Menu_Decoretive_Node::onDraw() {
  Graphics& g = runtime().graphics();
  g.setColor(colors_basic::white);
  g.setAlpha(kAlpha);
  // Partners list each other, so each line is drawn twice, once from either end. With ordinary
  // blending two passes at 0.3 come to about 0.51, which matters when changing kAlpha.
  for (Menu_Decoretive_Node* n : array)
    if (n->alive()) g.line(x, y, n->x, n->y, kLineWidth);
  g.setAlpha(1);
}

void Menu_Decoretive_Node::dumpFields(nlohmann::ordered_json& out) const {
  out["group"] = group;
  out["array"] = static_cast<int>(array.size());
}

// --- screens ------------------------------------------------------------------------------------

void startMenuRoom(Runtime& r) {
  // The controller's onCreate makes the rest of the screen, apart from the language button.
  r.create<Menu_controller>(0, 0, 0);
  r.create<Translator_button>(0, 0, 0);
}

void placeGotoMenu(Runtime& r) {
  r.create<Goto_menu>(0, 0, 0);  // it places itself in the view's corner
}
