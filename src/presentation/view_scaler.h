#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/entity.h"

class Runtime;

// Fits the camera of view 0 to the host's shape so that a chosen zone of the canvas (on every
// screen: the whole canvas) stays visible and centred; the extra room of a differently shaped
// host shows as margins beyond the canvas on two opposite sides. Screens place their headers and
// corner buttons against the view's edges (ViewScaler_getLeft and the others), never the canvas's.
//
// The entity's own x and y are the anchor point in world units.
class ViewScaler : public Entity {
 public:
  std::string_view kind() const override { return "ViewScaler"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onCleanUp() override;

  // Fits the view to the host's shape by `fixed` and places it; see the fit modes below.
  void refit();
  // Puts the view's top-left corner at the anchor plus the offsets and hands the size to the host.
  void place();

  int alignH = 0;  // 0: the view's left edge on the anchor, 1: its centre, 2: its right edge
  int alignV = 0;  // 0: its top edge, 1: its middle, 2: its bottom edge
  // "safeZone": W x H stays visible; "roomW"/"customW": the view keeps the canvas width or
  // fixed_value as its width; "roomH"/"customH": likewise for the height.
  std::string fixed = "customW";
  double fixed_value = 0;  // half the canvas width at creation
  double W = 0, H = 0;     // the view's size after a refit (in "safeZone", before: the zone)
  double offsetX = 0, offsetY = 0;
  std::optional<double> K_WH;  // host width / host height at the last refit

  // The zone a "safeZone" fit keeps visible, as it was asked for: a refit overwrites W and H
  // with the view's size, and a new host shape must fit the zone, not the last view.
  double zoneW = 0, zoneH = 0;
};

// A kind placed against the view's edges (a header button, the language button, the tools' way
// back). It places itself when it is made and again, by the same code, whenever the view refits
// to a new host shape, so it stands where a screen started at that shape would put it.
class ViewAnchored {
 public:
  virtual ~ViewAnchored() = default;
  virtual void placeInView() = 0;
};

// The view scaler's handle: a part of each runtime's game state.
struct ViewScalerState {
  ViewScaler* scaler = nullptr;  // cleared when the scaler ends
};
ViewScalerState& viewScalerState(Runtime& runtime);

// The one scaler of the running runtime, or null. It is cleared when the scaler ends.
ViewScaler* ViewScaler_Tessaro();

// --- fitting: each makes a scaler when there is none, sets its fields and refits -------------
void ViewScaler_roomSafeZone();  // the whole canvas stays visible, centred
void ViewScaler_customSafeZone(double X, double Y, double width, double height);
void ViewScaler_roomWidth();   // the view exactly as wide as the canvas, top-left at (0, 0)
void ViewScaler_roomHeight();  // the view exactly as tall as the canvas, top-left at (0, 0)
void ViewScaler_customWidth(double X, double Y, int alignH, int alignV, double width);
void ViewScaler_customHeight(double X, double Y, int alignH, int alignV, double height);

// --- adjusting the existing scaler (without one: nothing, and one log line) -------------------
void ViewScaler_align(int alignH, int alignV);  // and refit
void ViewScaler_resize(double value);           // sets fixed_value and refits
void ViewScaler_move(double X, double Y);       // the anchor moves; the size never changes
void ViewScaler_refresh();                      // refit; nothing without a scaler

// --- the scaler's fields (0 without a scaler) -------------------------------------------------
double ViewScaler_getX();
double ViewScaler_getY();
double ViewScaler_getFixedValue();

// --- the camera of view 0 (no scaler needed) --------------------------------------------------
double ViewScaler_getLeft();
double ViewScaler_getTop();
double ViewScaler_getWidth();
double ViewScaler_getHeight();
double ViewScaler_getRight();   // left + width
double ViewScaler_getBottom();  // top + height
double ViewScaler_getCenter();  // left + width / 2
double ViewScaler_getMiddle();  // top + height / 2

// --- GUI mapping: the GUI layer covers the view --------------------------------------------------
double X_fromGUI(double gx);
double Y_fromGUI(double gy);
double X_toGUI(double x);
double Y_toGUI(double y);
double mouse_gui_x();  // pointer device 0 in GUI coordinates
double mouse_gui_y();

// The screen start: every scaler goes, a fresh one fits the whole canvas, and the GUI layer
// takes the view's size (one GUI unit is one world unit; the GUI origin is the view's top-left).
void ViewScaler_controller();

// The host took a new shape in the middle of a screen (a resized window, F11, a turned phone):
// the view refits at once by the rule of the screen start (keeping the anchor, so a scrolled
// view stays scrolled), the GUI layer takes the view's size, and every ViewAnchored entity
// places itself again. The board, the path, popups and alarms are not touched.
void fitViewToHost();

// The web host's resize request, a JSON object text with "w", "h" (pixels) and "x", "y" (the
// window position). The window and its drawing surface take the new size, and the view refits
// to it at once (fitViewToHost). Text that is not such an object is ignored; a size
// outside 1 to 16384 or a position that is not a finite number changes nothing and logs one line.
void window_set_size_callback(std::string_view text);

// Makes the controller run at every screen start of `runtime`, the view refit whenever the host
// changes shape, and offers the host's request as the host call "window_set_size_callback".
// Once per runtime, before its first screen.
void installViewScaler(Runtime& runtime);
