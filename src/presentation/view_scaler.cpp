/*
 * Gives the camera's view the shape of the host window and maps between view and GUI coordinates.
 * The free functions find or make a ViewScaler through a handle in the runtime's game state, set
 * its fields and call refit, which works out the size and the alignment offsets and ends in place.
 * The getters and the GUI mapping read the camera itself, so they give new values only once a
 * refit has run. For that reason the GUI size is set after the refit, both at a screen start and
 * when the host changes shape.
 */
#include "presentation/view_scaler.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/numbers.h"
#include "platform/core/outside_text.h"
#include "platform/core/runtime.h"

namespace {

constexpr char kFixedError[] = "ScalerError: fixed wrong value";
// The log line in window_set_size_callback spells this limit out as text, so the two must change
// together.
constexpr double kMaxHostSide = 16384;

ViewScaler*& handle() {
  return viewScalerState(rt()).scaler;
}

// The scaler the handle holds, if it is still alive.
ViewScaler* live() {
  ViewScaler*& s = handle();
  // The reference writes through to the runtime's state, so a dead scaler is dropped from the
  // handle at the first look.
  if (s && !s->alive()) s = nullptr;
  return s;
}

// A scaler that is reused keeps its old field values, so each fitting function sets what its mode
// reads before it refits.
ViewScaler* liveOrNew() {
  if (ViewScaler* s = live()) return s;
  ViewScaler* made = rt().create<ViewScaler>(0, 0, 0);
  handle() = made;
  return made;
}

ViewScaler* existing(const char* what) {
  ViewScaler* s = live();
  if (!s) rt().log(std::string("ViewScaler: ") + what + " without a scaler does nothing");
  return s;
}

const Rect& view() {
  return rt().camera().view;
}

}  // namespace

ViewScalerState& viewScalerState(Runtime& runtime) {
  return runtime.game().part<ViewScalerState>();
}

ViewScaler* ViewScaler_Tessaro() {
  return handle();
}

// Sets starting values only: the camera is untouched until someone calls refit.
void ViewScaler::onCreate() {
  visible = false;
  alignH = 0;
  alignV = 0;
  fixed = "customW";
  fixed_value = runtime().roomWidth() / 2.0;
  offsetX = offsetY = 0;
  K_WH.reset();
}

void ViewScaler::onCleanUp() {
  ViewScaler*& s = viewScalerState(runtime()).scaler;
  // The test keeps a scaler that ends late from clearing the handle of one that has already taken
  // its place.
  if (s == this) s = nullptr;
}

void ViewScaler::dumpFields(nlohmann::ordered_json& out) const {
  out["alignH"] = alignH;
  out["alignV"] = alignV;
  out["fixed"] = fixed;
  out["fixed_value"] = fixed_value;
  out["W"] = W;
  out["H"] = H;
  out["offsetX"] = offsetX;
  out["offsetY"] = offsetY;
  if (K_WH)
    out["K_WH"] = *K_WH;
  else
    out["K_WH"] = nullptr;
}

void ViewScaler::refit() {
  Runtime& r = runtime();
  const double hostW = r.windowWidth(), hostH = r.windowHeight();
  // A host with no area (a minimised window) has no shape to fit; the view stays as it was.
  if (!(hostW > 0) || !(hostH > 0)) {
    r.log("ViewScaler: the host has no area; the view stays as it was");
    return;
  }
  // Computed only after the area check, which keeps the divisions by hostH here and by k below
  // away from zero.
  K_WH = hostW / hostH;
  const double k = *K_WH;
  if (fixed == "safeZone") {
    // The side that is too short for the host grows and the other stays, so the zone is never cut.
    // A zone of 800 x 600 has the ratio 1.33; on a host of 1600 x 900 (1.78) W becomes about 1067
    // and H stays 600.
    if (W / H > k)
      H = W / k;
    else
      W = H * k;
  } else if (fixed == "roomW" || fixed == "customW") {
    // Read again at each refit, so the room modes follow the current room and overwrite any
    // earlier fixed_value.
    if (fixed == "roomW") fixed_value = r.roomWidth();
    W = fixed_value;
    H = fixed_value / k;
  } else if (fixed == "roomH" || fixed == "customH") {
    if (fixed == "roomH") fixed_value = r.roomHeight();
    W = fixed_value * k;
    H = fixed_value;
  } else {
    // An unknown mode leaves the view and the offsets alone, though K_WH already holds the new
    // ratio.
    if (r.services().dialogs) r.dialogs().message(kFixedError);
    return;
  }
  r.camera().view.w = W;
  r.camera().view.h = H;
  const int index = alignH + 3 * alignV;
  // Column and row of a 3 x 3 grid: alignH 1 and alignV 2 give index 7, so offsetX is -W / 2 (7 %
  // 3 is 1) and offsetY is -H (7 / 3 is 2). An alignment out of range keeps the previous offsets.
  if (alignH >= 0 && alignH <= 2 && alignV >= 0 && alignV <= 2) {
    offsetX = index % 3 == 0 ? 0 : index % 3 == 1 ? -W / 2 : -W;
    offsetY = index / 3 == 0 ? 0 : index / 3 == 1 ? -H / 2 : -H;
  }
  place();
}

void ViewScaler::place() {
  Runtime& r = runtime();
  r.camera().view.x = x + offsetX;
  r.camera().view.y = y + offsetY;
  // The host shows the view whole and undistorted in its window.
  r.fitPortToWindow();
}

// --- fitting ----------------------------------------------------------------------------------

void ViewScaler_roomSafeZone() {
  ViewScaler* s = liveOrNew();
  s->x = rt().roomWidth() / 2.0;
  s->y = rt().roomHeight() / 2.0;
  s->alignH = 1, s->alignV = 1;
  s->fixed = "safeZone";
  s->W = s->zoneW = rt().roomWidth();
  s->H = s->zoneH = rt().roomHeight();
  s->refit();
}

// With both alignments at 1, X and Y are the centre of the zone: 400 x 300 at (500, 400) covers x
// from 300 to 700.
void ViewScaler_customSafeZone(double X, double Y, double width, double height) {
  ViewScaler* s = liveOrNew();
  s->x = X, s->y = Y;
  s->alignH = 1, s->alignV = 1;
  s->fixed = "safeZone";
  s->W = s->zoneW = width;
  s->H = s->zoneH = height;
  s->refit();
}

void ViewScaler_roomWidth() {
  ViewScaler* s = liveOrNew();
  s->x = 0, s->y = 0;
  s->alignH = 0, s->alignV = 0;
  s->fixed = "roomW";
  s->refit();
}

void ViewScaler_roomHeight() {
  ViewScaler* s = liveOrNew();
  s->x = 0, s->y = 0;
  s->alignH = 0, s->alignV = 0;
  s->fixed = "roomH";
  s->refit();
}

void ViewScaler_customWidth(double X, double Y, int alignH, int alignV, double width) {
  ViewScaler* s = liveOrNew();
  s->x = X, s->y = Y;
  s->alignH = alignH, s->alignV = alignV;
  s->fixed = "customW";
  s->fixed_value = width;
  s->refit();
}

void ViewScaler_customHeight(double X, double Y, int alignH, int alignV, double height) {
  ViewScaler* s = liveOrNew();
  s->x = X, s->y = Y;
  s->alignH = alignH, s->alignV = alignV;
  s->fixed = "customH";
  s->fixed_value = height;
  s->refit();
}

// --- adjusting --------------------------------------------------------------------------------

void ViewScaler_align(int alignH, int alignV) {
  if (ViewScaler* s = existing("ViewScaler_align")) {
    s->alignH = alignH, s->alignV = alignV;
    s->refit();
  }
}

void ViewScaler_resize(double value) {
  if (ViewScaler* s = existing("ViewScaler_resize")) {
    // Matters in the custom modes only: the room modes overwrite the value in refit, and
    // "safeZone" does not read it.
    s->fixed_value = value;
    s->refit();
  }
}

void ViewScaler_move(double X, double Y) {
  if (ViewScaler* s = existing("ViewScaler_move")) {
    s->x = X, s->y = Y;
    // The offsets depend on size and alignment, not on the anchor, so placing is enough and no
    // refit is needed.
    s->place();
  }
}

void ViewScaler_refresh() {
  if (ViewScaler* s = live()) s->refit();
}

double ViewScaler_getX() {
  ViewScaler* s = live();
  return s ? s->x : 0;
}
double ViewScaler_getY() {
  ViewScaler* s = live();
  return s ? s->y : 0;
}
double ViewScaler_getFixedValue() {
  ViewScaler* s = live();
  return s ? s->fixed_value : 0;
}

// --- the camera -------------------------------------------------------------------------------

double ViewScaler_getLeft() {
  return view().x;
}
double ViewScaler_getTop() {
  return view().y;
}
double ViewScaler_getWidth() {
  return view().w;
}
double ViewScaler_getHeight() {
  return view().h;
}
double ViewScaler_getRight() {
  return view().x + view().w;
}
double ViewScaler_getBottom() {
  return view().y + view().h;
}
double ViewScaler_getCenter() {
  return view().x + view().w / 2;
}
double ViewScaler_getMiddle() {
  return view().y + view().h / 2;
}

// --- GUI mapping ------------------------------------------------------------------------------

double X_fromGUI(double gx) {
  // The share of the GUI width is applied to the view: with a view from -100, 1000 wide, and a GUI
  // 500 wide, 250 gives 400. X_toGUI is the inverse. Each divides by the other layer's size, which
  // must not be zero.
  return view().x + gx / rt().graphics().guiWidth() * view().w;
}
double Y_fromGUI(double gy) {
  return view().y + gy / rt().graphics().guiHeight() * view().h;
}
double X_toGUI(double x) {
  return (x - view().x) / view().w * rt().graphics().guiWidth();
}
double Y_toGUI(double y) {
  return (y - view().y) / view().h * rt().graphics().guiHeight();
}
double mouse_gui_x() {
  return X_toGUI(rt().mouseX());
}
double mouse_gui_y() {
  return Y_toGUI(rt().mouseY());
}

// --- screen start and host --------------------------------------------------------------------

void ViewScaler_controller() {
  Runtime& r = rt();
  // The old scalers go first, so that ViewScaler_roomSafeZone finds an empty handle and makes a
  // new one with no leftover fields.
  r.destroyAll<ViewScaler>();
  viewScalerState(r).scaler = nullptr;
  ViewScaler_roomSafeZone();
  r.graphics().setGuiSize(ViewScaler_getWidth(), ViewScaler_getHeight());
}

void fitViewToHost() {
  Runtime& r = rt();
  ViewScaler* s = live();
  if (!s) return;
  if (s->fixed == "safeZone") {
    // Without this reset the fit would start from the last view and grow: 800 x 600 widened to
    // 1067 x 600 would become 1422 tall on a host of ratio 0.75, instead of 1067.
    s->W = s->zoneW;
    s->H = s->zoneH;
  }
  s->refit();
  r.graphics().setGuiSize(ViewScaler_getWidth(), ViewScaler_getHeight());
  // Last, because placeInView needs the refitted edges. ViewAnchored is not an Entity, hence the
  // cast to pick out those that are both.
  for (Entity* e : r.each<Entity>())
    if (auto* anchored = dynamic_cast<ViewAnchored*>(e)) anchored->placeInView();
}

void window_set_size_callback(std::string_view text) {
  Runtime& r = rt();
  // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return;
  for (const char* key : {"w", "h", "x", "y"})
    if (!j.contains(key)) return;
  auto w = jsonFiniteNumber(j["w"], 1, kMaxHostSide), h = jsonFiniteNumber(j["h"], 1, kMaxHostSide);
  auto px = jsonFiniteNumber(j["x"], -1e9, 1e9), py = jsonFiniteNumber(j["y"], -1e9, 1e9);
  if (!w || !h || !px || !py) {
    // The page's text on one line, however it was written (a pretty-printed request has
    // line breaks in it).
    r.log(
        "window_set_size_callback: ignored a request without a size from 1 to 16384 and a finite position: " +
        shownText(text, 200));
    return;
  }
  // The ranges checked above make these casts fit an int.
  const int iw = static_cast<int>(std::lround(*w)), ih = static_cast<int>(std::lround(*h));
  if (HostWindow* win = r.services().window) {
    win->setSize(iw, ih);
    win->setPosition(static_cast<int>(std::lround(*px)), static_cast<int>(std::lround(*py)));
  }
  // The view refits to the new shape at once; the drawing surface follows the window at the
  // next frame. A host whose window keeps its size (a desktop refusing it) changes nothing.
  r.noticeHostShape();
}

void installViewScaler(Runtime& runtime) {
  // The hooks act on the running runtime, not on the argument, which only receives the
  // registrations.
  runtime.addRoomStartHook([] { ViewScaler_controller(); });
  runtime.addHostShapeHook([] { fitViewToHost(); });
  runtime.addHostCall("window_set_size_callback",
                      [](std::string_view text) { window_set_size_callback(text); });
}
