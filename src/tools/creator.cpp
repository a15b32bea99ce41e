/*
 * Runs the figure editor as a set of cooperating entities: nodes and edges hold the figure, the
 * controller turns keys, mouse and dialog answers into changes to it, and the circle tool adds
 * nodes through the controller. The controller's mode string decides what a press or drag does;
 * the empty mode draws nodes and edges. Text dialogs are answered later through onAsync, matched
 * by request number. While a search runs, edits are refused and confirmed answers wait, so the
 * figure cannot change under the solver. A test play copies the figure into a CreatorKeep, from
 * which the next controller rebuilds it.
 */
#include "tools/creator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "board/board_hooks.h"
#include "board/custom_figure.h"
#include "board/figure_load.h"
#include "board/work_space.h"
#include "figures/compact_text.h"
#include "figures/custom_figure.h"
#include "figures/figure_export.h"
#include "figures/figure_table.h"
#include "figures/solver.h"
#include "platform/core/async_event.h"
#include "platform/core/numbers.h"
#include "platform/core/runtime.h"
#include "presentation/palette.h"
#include "tools/creator_search.h"
#include "tools/figure_render.h"
#include "tools/tool_files.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Null when no controller exists, which is why the callers test the result.
Creator_Controller* controller() {
  return rt().first<Creator_Controller>();
}

std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// The start of an answer for a one-line message: control characters become spaces, and a long
// answer is cut at a character boundary.
std::string excerpt(const std::string& answer) {
  constexpr std::size_t kShown = 40;
  std::string out = answer;
  if (out.size() > kShown) {
    // The limit counts bytes, and a UTF-8 continuation byte has the form 10xxxxxx. If one two-byte
    // character fills bytes 39 and 40, the cut moves from 40 to 39 and the whole character is left
    // out.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out = out.substr(0, cut) + "…";
  }
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

nlohmann::ordered_json nodeNumber(const Creator_Node* n) {
  return n ? nlohmann::ordered_json(n->ind) : nlohmann::ordered_json();
}

// A whole number held by a JSON value (1 or 1.0), if it holds one.
std::optional<int> wholeNumber(const nlohmann::json& v) {
  auto n = jsonWholeNumber(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (!n) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

// --- nodes and edges ---------------------------------------------------------------------------

void Creator_Node::onCreate() {
  depth = -1;
  color = colors().c2;
}

void Creator_Node::onDraw() {
  Graphics& g = runtime().graphics();
  g.setAlpha(1);
  g.setColor(color);
  g.circle(x, y, kRadius, false);
  g.setColor(colors_basic::white);
  g.text(x, y, std::to_string(ind), Font::Font_30, HAlign::Center, VAlign::Middle);
}

void Creator_Node::onCleanUp() {
  // The controller holds plain pointers to nodes, so they are cleared here; otherwise a drag in
  // progress would go on using a node that is gone.
  if (Creator_Controller* c = controller()) {
    if (c->p1_ins == this) c->p1_ins = nullptr;
    if (c->move_alone_ins == this) c->move_alone_ins = nullptr;
  }
  // An edge cannot stand without both of its nodes.
  for (Creator_Edge* e : runtime().each<Creator_Edge>())
    if (e->p1_ins == this || e->p2_ins == this) e->destroy();
}

void Creator_Node::dumpFields(nlohmann::ordered_json& out) const {
  out["ind"] = ind;
  out["color"] = colorToJson(color);
}

void Creator_Edge::onCreate() {
  depth = 0;
  color = colors().c1;
}

void Creator_Edge::onDraw() {
  // Both ends are read through the node pointers at each draw, which is how an edge follows a
  // moved node.
  if (!p1_ins || !p2_ins) return;
  Graphics& g = runtime().graphics();
  g.setAlpha(1);
  g.setColor(color);
  g.line(p1_ins->x, p1_ins->y, p2_ins->x, p2_ins->y, kWidth);
}

void Creator_Edge::dumpFields(nlohmann::ordered_json& out) const {
  out["p1"] = p1;
  out["p2"] = p2;
  out["diode"] = diode;
  out["stepsStart"] = stepsStart;
  out["color"] = colorToJson(color);
}

// --- circle tool -------------------------------------------------------------------------------

void Creator_Circle::onCreate() {
  depth = -2;
  Runtime& r = runtime();
  Dialogs& d = r.dialogs();
  std::optional<double> count;
  // Repeats until the answer is usable or the dialog is cancelled. 6.5 fails the floor test and 0
  // the lower bound; each is logged and the question comes again.
  while (true) {
    count = d.askNumber("Divitions", 6);
    if (!count) break;
    if (*count >= 1 && *count <= kMaxSpokes && *count == std::floor(*count)) break;
    r.log("Creator_Circle: " + Dialogs::formatNumber(*count) +
          " spokes: a whole number from 1 to 360 is needed");
  }
  // A cancelled first question skips the second one.
  std::optional<double> centered = count ? d.askNumber("centered?", 1) : std::nullopt;
  if (!count || !centered) {
    // A cancelled dialog changes nothing: no tool, and the mode goes back.
    if (Creator_Controller* c = controller()) c->mode = "";
    destroy();
    return;
  }
  divs = static_cast<int>(*count);
  // With 0 the centre stays where the tool was created, which is the mouse position when key Z was
  // pressed.
  if (*centered != 0) {
    x = r.roomWidth() / 2.0;
    y = r.roomHeight() / 2.0;
  }
  // Takes radius and angle from the mouse at once, so they do not stand at 0 until the first
  // regular step.
  onStep();
}

void Creator_Circle::onStep() {
  if (set) return;
  const double dx = runtime().mouseX() - x, dy = runtime().mouseY() - y;
  R = std::hypot(dx, dy);
  // Screen y grows downwards, so dy is negated to make angles run counterclockwise. A mouse 100
  // above the centre has dx = 0 and dy = -100, giving R = 100 and offset = 90.
  offset = std::atan2(-dy, dx) * 180 / kPi;
}

void Creator_Circle::pointOnCircle(double mx, double my, double& px, double& py) const {
  // Only the direction of the mouse counts, not its distance. With the centre at (200, 200), R =
  // 100 and the mouse at (200, 50), the angle is 90 degrees and the point is (200, 100). A mouse
  // exactly on the centre gives angle 0, the point to the right.
  const double a = std::atan2(-(my - y), mx - x);
  px = x + R * std::cos(a);
  py = y - R * std::sin(a);
}

void Creator_Circle::onLeftPressed() {
  if (creatorSearching()) return;
  // The first press only freezes the circle, because onStep stops following the mouse once `set`
  // is true. It places no node.
  if (!set) {
    set = true;
    return;
  }
  Creator_Controller* c = controller();
  if (!c) return;
  double px = 0, py = 0;
  pointOnCircle(runtime().mouseX(), runtime().mouseY(), px, py);
  // Going through the controller gives the node a number from the shared counter.
  c->createNode(px, py);
}

void Creator_Circle::onDraw() {
  Graphics& g = runtime().graphics();
  g.setAlpha(1);
  g.setColor(colors_basic::black);
  g.circle(x, y, R, true, 3);
  for (int a = 0; a < divs; ++a) {
    // Spokes are spread evenly from the frozen mouse angle: 4 divisions with offset 45 give 45,
    // 135, 225 and 315 degrees. The factor 360.0 keeps the division from truncating when 360 is no
    // multiple of divs.
    const double dir = (offset + 360.0 * a / divs) * kPi / 180;
    g.line(x, y, x + R * std::cos(dir), y - R * std::sin(dir), 2);
  }
  double px = 0, py = 0;
  pointOnCircle(runtime().mouseX(), runtime().mouseY(), px, py);
  g.circle(px, py, 20, false);
}

void Creator_Circle::dumpFields(nlohmann::ordered_json& out) const {
  out["set"] = set;
  out["R"] = R;
  out["offset"] = offset;
  out["divs"] = divs;
}

// --- controller --------------------------------------------------------------------------------

const std::vector<std::string>& creatorHelpLines() {
  static const std::vector<std::string> lines = {
      "Actions:",     "Grid: Left,Right,Up,Down",
      "Move",         "Delete (+ SHIFT for edges)",
      "Horizontal",   "Vertical",
      "Restart",      "Save",
      "Load",         "Color: blue,red",
      "All Squares",  "Escale",
      "Print Figure", "Test play",
  };
  return lines;
}

void Creator_Controller::onCreate() {
  depth = 1;
  runtime().graphics().setColor(colors_basic::black);
  // A random palette for a fresh start; a kept one from a test play replaces it below.
  Figures_Color(runtime().irandom(7));
  mouse_x_prev = runtime().mouseX();
  mouse_y_prev = runtime().mouseY();
  // Node numbers must stay unique after a load of a figure with gaps (1, 2, 4): the counter
  // goes to the highest number loaded, not to the count of nodes, which would hand out 4 again.
  boardHooks(runtime()).figureLoadNodeCount = [this](int count) {
    int highest = count;
    for (Creator_Node* n : runtime().each<Creator_Node>()) highest = std::max(highest, n->ind);
    ind_index = highest;
  };
  // Back from a test play: the figure, its colours and the settings as they were.
  if (CreatorKeep* keep = runtime().first<CreatorKeep>()) {
    Runtime& r = runtime();
    colors() = keep->palette;
    // Maps node numbers to the newly made nodes. The kept edges hold numbers rather than pointers,
    // so all nodes must exist before the edge loop looks up its ends.
    std::map<int, Creator_Node*> made;
    for (const CreatorKeep::Node& k : keep->nodes) {
      Creator_Node* n = r.create<Creator_Node>(k.x, k.y, -1, [&](Creator_Node& node) { node.ind = k.ind; });
      // Set after create, over the palette colour that the node's onCreate gives it.
      n->color = k.color;
      made[k.ind] = n;
    }
    for (const CreatorKeep::Edge& k : keep->edges) {
      Creator_Edge* e = r.create<Creator_Edge>(0, 0, 0, [&](Creator_Edge& edge) {
        edge.p1 = k.p1;
        edge.p2 = k.p2;
        edge.p1_ins = made[k.p1];
        edge.p2_ins = made[k.p2];
        edge.stepsStart = k.stepsStart;
        edge.diode = k.diode;
      });
      e->color = k.color;
    }
    mode = keep->mode;
    color = keep->color;
    // The counter is restored as it was, not recomputed from the nodes. If node 3 of 3 had been
    // deleted before the test play, the next node is still number 4.
    ind_index = keep->ind_index;
    lines_h = keep->lines_h;
    lines_v = keep->lines_v;
    // The copy is used up here, so a later creator screen does not bring this figure back.
    keep->destroy();
  }
}

void Creator_Controller::onCleanUp() {
  // The hook's lambda captures this controller and must not be callable after it is gone.
  boardHooks(runtime()).figureLoadNodeCount = nullptr;
}

int Creator_Controller::NewNodeIndex() {
  // ind_index holds the last number handed out, so the first node on an empty editor is 1.
  // Deleting a node does not lower it.
  return ++ind_index;
}

Creator_Node* Creator_Controller::createNode() {
  return createNode(runtime().mouseX(), runtime().mouseY());
}

Creator_Node* Creator_Controller::createNode(double px, double py) {
  const int number = NewNodeIndex();
  return runtime().create<Creator_Node>(px, py, -1, [&](Creator_Node& n) { n.ind = number; });
}

void Creator_Controller::deleteNode(Creator_Node* node) {
  if (!node) return;
  node->destroy();
  // Tests alive() as well as null, so the edges of the node just destroyed are caught even while
  // their pointers to it are still set.
  for (Creator_Edge* e : runtime().each<Creator_Edge>())
    if (!e->p1_ins || !e->p1_ins->alive() || !e->p2_ins || !e->p2_ins->alive()) e->destroy();
}

Creator_Node* Creator_Controller::nearestNode(double px, double py) const {
  Creator_Node* best = nullptr;
  double bestDistance = 0;
  for (Creator_Node* n : runtime().each<Creator_Node>()) {
    const double d = std::hypot(n->x - px, n->y - py);
    // The strict comparison keeps the earlier node in the iteration when two are equally near.
    if (!best || d < bestDistance) best = n, bestDistance = d;
  }
  return best;
}

void Creator_Controller::toggle(const std::string& name) {
  // Naming the current mode switches it off; naming another one replaces it directly, without
  // passing through the empty mode.
  mode = mode == name ? "" : name;
}

void Creator_Controller::onLeftPressed() {
  Creator_Pressed(false);
}
void Creator_Controller::onRightPressed() {
  Creator_Pressed(true);
}
void Creator_Controller::onLeftReleased() {
  Creator_Release();
}
void Creator_Controller::onRightReleased() {
  Creator_Release();
}

void Creator_Controller::onLeftHeld() {
  Runtime& r = runtime();
  if (creatorSearching()) return;
  const double mx = r.mouseX(), my = r.mouseY();
  // The previous position is refreshed at the end of each onStep, so this is the mouse movement
  // since then.
  const double dx = mx - mouse_x_prev, dy = my - mouse_y_prev;
  if (mode == "Move") {
    if (move_alone_ins) {
      move_alone_ins->x += dx;
      move_alone_ins->y += dy;
    } else {
      // No node was picked at the press, so the drag moves the whole figure.
      for (Creator_Node* n : r.each<Creator_Node>()) n->x += dx, n->y += dy;
    }
  } else if (mode == "Horizontal" && dx != 0) {
    // Sweeps nodes along with the mouse: those between its previous and present x are set to the
    // present x. Moving from 100 to 130 takes a node at 115 to 130 and leaves one at 90. The
    // bounds are inclusive, so the node at 130 is caught again in the next step and stays on the
    // guide line.
    const double lo = std::min(mouse_x_prev, mx), hi = std::max(mouse_x_prev, mx);
    for (Creator_Node* n : r.each<Creator_Node>())
      if (n->x >= lo && n->x <= hi) n->x = mx;
  } else if (mode == "Vertical" && dy != 0) {
    // The same sweep along y, lining nodes up on a horizontal guide.
    const double lo = std::min(mouse_y_prev, my), hi = std::max(mouse_y_prev, my);
    for (Creator_Node* n : r.each<Creator_Node>())
      if (n->y >= lo && n->y <= hi) n->y = my;
  }
}

void Creator_Controller::onStep() {
  Runtime& r = runtime();
  const bool shift = r.keyHeld(kKeyShift);
  // While a search runs the figure stays as it is, so the answer is that of the figure shown.
  if (creatorSearching()) {
    // The mouse is followed during a search too; otherwise the first drag after it would jump by
    // all the movement made meanwhile.
    mouse_x_prev = r.mouseX();
    mouse_y_prev = r.mouseY();
    return;
  }
  // The queue is emptied before its answers are replayed, so an answer that has to wait again goes
  // into a fresh list and not into the one being walked.
  for (const AsyncEvent& event : std::exchange(waiting_, {})) onAsync(event);
  if (r.keyPressed(kKeySpace)) startCreatorSolve(creatorEdgeList());
  if (r.keyPressed('R')) r.restartRoom();
  if (r.keyPressed('M')) toggle("Move");
  if (r.keyPressed('D')) {
    if (shift) {
      delete_request = r.dialogs().askText("Delete:\n Node only p1, Edge p1 and p2", R"({"p1":1,"p2":2})");
      mode = "";
    } else {
      toggle("Delete");
    }
  }
  if (r.keyPressed('H')) toggle("Horizontal");
  if (r.keyPressed('V')) toggle("Vertical");
  if (r.keyPressed('Z')) {
    if (mode == "circle") {
      mode = "";
      r.destroyAll<Creator_Circle>();
    } else {
      // The mode must be set before the tool is created: a cancelled dialog in the tool's onCreate
      // clears it, and setting it afterwards would leave "circle" on with no tool.
      mode = "circle";
      r.create<Creator_Circle>(r.mouseX(), r.mouseY(), -2);
    }
  }
  // The returned number identifies the dialog; its answer arrives later in onAsync, which compares
  // it with these request fields.
  if (r.keyPressed('S')) save_request = r.dialogs().askText("Figure Name:", "Figure01");
  if (r.keyPressed('L')) load_request = r.dialogs().askText("File Name:", "Figure");
  if (r.keyPressed('C')) color_request = r.dialogs().askText("color:", "blue");
  if (r.keyPressed('A')) allSquares();
  // The two factors are not exact inverses: 1.05 × 0.95 is 0.9975, so growing once and shrinking
  // once leaves the figure slightly smaller.
  if (r.keyPressed('E')) scaleNodes(shift ? 0.95 : 1.05);
  if (r.keyPressed('P')) printAll();
  if (r.keyPressed('T')) testPlay();
  // The grid needs at least one column and one row.
  if (r.keyPressed(kKeyLeft)) lines_h = std::max(1, lines_h - 1);
  if (r.keyPressed(kKeyRight)) lines_h += 1;
  if (r.keyPressed(kKeyUp)) lines_v += 1;
  if (r.keyPressed(kKeyDown)) lines_v = std::max(1, lines_v - 1);
  mouse_x_prev = r.mouseX();
  mouse_y_prev = r.mouseY();
}

void Creator_Controller::testPlay() {
  Runtime& r = runtime();
  // The figure goes through its exported text, so the game plays what export writes. The text
  // goes without a solution: the reading solves it, once the figure has passed its limits.
  figures::CustomFigureRead read = figures::readCustomFigure(creatorFigureText());
  // Nothing has been changed up to here, so a refused figure leaves the editor as it was.
  if (!read.record) {
    r.dialogs().message("Test play: " + read.fault);
    return;
  }
  // Only one copy may exist, since the next controller takes the first it finds.
  r.destroyAll<CreatorKeep>();
  r.create<CreatorKeep>(0, 0, 0, [&](CreatorKeep& keep) {
    for (Creator_Node* n : r.each<Creator_Node>()) keep.nodes.push_back({n->ind, n->x, n->y, n->color});
    // Edges lacking an end are left out, so every kept edge finds both of its nodes when the
    // figure is rebuilt.
    for (Creator_Edge* e : r.each<Creator_Edge>())
      if (e->p1_ins && e->p2_ins) keep.edges.push_back({e->p1, e->p2, e->stepsStart, e->diode, e->color});
    // The circle tool is a passing thing and does not come back; the mode with it.
    keep.mode = mode == "circle" ? "" : mode;
    keep.color = color;
    keep.ind_index = ind_index;
    keep.lines_h = lines_h;
    keep.lines_v = lines_v;
    keep.palette = colors();
  });
  playCustomFigure(std::move(*read.record), "Room_Creator");
  r.gotoRoom("Room_Game");
}

void CreatorKeep::onCreate() {
  // Lets the copy survive the room changes to the game and back.
  persistent = true;
}

void CreatorKeep::onRoomStart() {
  const std::string& room = runtime().roomName();
  // Room_Creator must be let through as well: there the controller takes the contents and destroys
  // the copy itself.
  if (room != "Room_Game" && room != "Room_Creator") destroy();
}

void Creator_Controller::allSquares() {
  Runtime& r = runtime();
  // The grid here is a square with a margin of 100 on each side, centred vertically. A room of
  // 1080 × 1920 gives S = 880 and top = 520.
  const double S = r.roomWidth() - 200.0;
  const double top = (r.roomHeight() - S) / 2;
  // Starting at 1 and stopping before the line count leaves out the border. The default 3 × 3 grid
  // gives 4 nodes, at x = 393.3 and 686.7 when S is 880; a single column or row gives none.
  for (int j = 1; j < lines_v; ++j)
    for (int i = 1; i < lines_h; ++i) createNode(100 + S * i / lines_h, top + S * j / lines_v);
}

void Creator_Controller::scaleNodes(double k) {
  const WorkSpaceRect w = WorkSpace();
  for (Creator_Node* n : runtime().each<Creator_Node>()) {
    // The work area's corner is the fixed point: with left = 100 and k = 1.05, a node at x = 300
    // goes to 310.
    n->x = w.left + (n->x - w.left) * k;
    n->y = w.up + (n->y - w.up) * k;
  }
}

void Creator_Controller::onDraw() {
  Graphics& g = runtime().graphics();
  const WorkSpaceRect w = WorkSpace();
  g.setAlpha(1);
  g.setColor(colors_basic::black);
  // Inclusive, because n columns need n + 1 lines: 3 columns draw 4. The count is also the
  // divisor, so it must never be 0.
  for (int a = 0; a <= lines_h; ++a) {
    const double gx = w.left + w.W * a / lines_h;
    g.line(gx, w.up, gx, w.bottom, 4);
  }
  for (int a = 0; a <= lines_v; ++a) {
    const double gy = w.up + w.H * a / lines_v;
    g.line(w.left, gy, w.right, gy, 4);
  }
  g.text(50, 50, "Mode: " + mode, Font::Font_30);
  std::string help;
  for (const std::string& line : creatorHelpLines()) help += (help.empty() ? "" : "\n") + line;
  g.text(50, 75, help, Font::Font_30);
}

void Creator_Controller::onDrawEnd() {
  Runtime& r = runtime();
  Graphics& g = r.graphics();
  const double mx = r.mouseX(), my = r.mouseY();
  g.setAlpha(1);
  g.setColor(colors_basic::black);
  // The edge being dragged out, from its start node to the mouse.
  if (p1_ins) g.line(mx, my, p1_ins->x, p1_ins->y, 2);
  if (mode == "Horizontal") g.line(mx, 0, mx, r.roomHeight(), 2);
  if (mode == "Vertical") g.line(0, my, r.roomWidth(), my, 2);
}

void Creator_Controller::onAsync(const AsyncEvent& event) {
  if (event.name != "dialog") return;
  const DialogAnswer& a = event.dialog;
  const int id = a.id;
  // 0 in a request field means that no dialog is open, so an answer with id 0 must be turned away
  // before it matches an idle field.
  if (id == 0 || (id != save_request && id != load_request && id != color_request && id != delete_request))
    return;
  auto forget = [&](int& request) {
    if (request == id) request = 0;
  };
  // The kind of answer is settled before forget() sets the matching request to 0; afterwards the
  // comparisons would fail.
  const bool isSave = id == save_request, isLoad = id == load_request, isColor = id == color_request,
             isDelete = id == delete_request;
  // An answer that comes while a search runs waits for its end, like the editing keys.
  if (creatorSearching() && a.confirmed) {
    // The request field keeps its number, so the answer is recognised again when onStep replays
    // it. A cancelled answer does not wait, as it changes no figure.
    waiting_.push_back(event);
    return;
  }
  forget(save_request), forget(load_request), forget(color_request), forget(delete_request);
  if (!a.confirmed) return;
  if (isSave) Figure_Save(a.text);
  Figures_Color(0);
  if (isLoad) load(a.text);
  if (isColor) recolor(a.text);
  if (isDelete) deleteByAnswer(a.text);
}

void Creator_Controller::load(const std::string& answer) {
  Runtime& r = runtime();
  std::string text = trim(answer);
  // A text in table form ({…}, as the figure table and the figures tool hold it) gets the
  // quotes of the clipboard form, so it decodes the way a pasted export does.
  if (!text.empty() && text.front() == '{') text = figures::tableToClipboard(text);
  // Decoding and checking come before Figure_Load, so a bad answer is reported while the present
  // figure is still untouched.
  const std::string decoded = figures::Data_Decode(text);
  if (!figures::LoadDataByFilenameOrIndex(decoded)) {
    // The editor keeps its figure: a load that would leave it empty is no load.
    r.dialogs().message("Load: no figure in \"" + excerpt(answer) +
                        "\": give a figure id, a name with its digits (Figure12) or an exported figure text");
    return;
  }
  const WorkSpaceRect w = WorkSpace();
  Figure_Load<Creator_Node, Creator_Edge>(decoded, w.left, w.up, w.W, w.H, 0);
}

void Creator_Controller::recolor(const std::string& answer) {
  // The answer is kept as typed; only the copy used for matching is trimmed and put in lower case,
  // so " Blue " still selects blue.
  color = answer;
  std::string name = trim(answer);
  // Taking unsigned char matters: tolower is undefined for the negative values that plain char can
  // have for bytes outside ASCII.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::optional<int> palette;
  if (name == "blue") palette = kBluePalette;
  if (name == "red") palette = kRedPalette;
  // Any other name leaves the existing colours alone.
  if (palette) {
    const Colors p = paletteAt(*palette);
    for (Creator_Node* n : runtime().each<Creator_Node>()) n->color = p.c2;
    for (Creator_Edge* e : runtime().each<Creator_Edge>()) e->color = p.c1;
  }
  Figure_Save(answer);
}

void Creator_Controller::deleteByAnswer(const std::string& answer) {
  Runtime& r = runtime();
  // With exceptions off, unreadable text yields a discarded value, which is no object and so ends
  // in the message below.
  nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
  std::optional<int> p1, p2;
  bool good = j.is_object() && j.contains("p1");
  if (good) p1 = wholeNumber(j["p1"]);
  if (good && j.contains("p2")) {
    p2 = wholeNumber(j["p2"]);
    // A p2 that is present but not whole makes the answer invalid. Without this, {"p1":1,"p2":"x"}
    // would count as a node request and delete node 1.
    good = p2.has_value();
  }
  if (!good || !p1) {
    r.dialogs().message(
        R"(Delete: the answer must be a JSON object with a whole-number p1 and, for edges, p2: {"p1":1,"p2":2})");
    return;
  }
  if (p2) {
    // The order of the numbers does not matter, and every parallel edge between the two nodes
    // goes, one-way edges included.
    for (Creator_Edge* e : r.each<Creator_Edge>())
      if ((e->p1 == *p1 && e->p2 == *p2) || (e->p1 == *p2 && e->p2 == *p1)) e->destroy();
    return;
  }
  Creator_Node* node = r.first<Creator_Node>([&](const Creator_Node& n) { return n.ind == *p1; });
  if (!node) r.log("Delete: there is no node " + std::to_string(*p1));
  // deleteNode accepts null, so an unknown number ends with the log line alone.
  deleteNode(node);
}

void Creator_Controller::dumpFields(nlohmann::ordered_json& out) const {
  out["mode"] = mode;
  out["diode"] = diode;
  out["p1_ins"] = nodeNumber(p1_ins);
  out["move_alone_ins"] = nodeNumber(move_alone_ins);
  out["ind_index"] = ind_index;
  out["lines_h"] = lines_h;
  out["lines_v"] = lines_v;
  out["color"] = color;
}

figures::EdgeList creatorEdgeList() {
  figures::EdgeList list;
  // An edge with stepsStart 3 enters the list three times; max() makes a value of 0 or less count
  // once.
  for (Creator_Edge* e : rt().each<Creator_Edge>())
    for (int i = 0; i < std::max(1, e->stepsStart); ++i) list.push_back({e->p1, e->p2, e->diode});
  return list;
}

// --- press and release -------------------------------------------------------------------------

void Creator_Pressed(bool oneWay) {
  Creator_Controller* c = controller();
  if (!c || creatorSearching()) return;
  Runtime& r = rt();
  const double mx = r.mouseX(), my = r.mouseY();
  // Remembered at the press because both buttons share one release function, which reads it to
  // decide whether the new edge is one-way.
  c->diode = oneWay;
  Creator_Node* nearest = c->nearestNode(mx, my);
  const bool close =
      nearest && std::hypot(nearest->x - mx, nearest->y - my) < Creator_Controller::kPickDistance;
  // In the empty mode a press 40 from a node starts an edge there, while one 60 away makes a new
  // node. Modes not named below, such as "circle" and "Horizontal", do nothing here and act in
  // their own handlers.
  if (c->mode.empty()) {
    if (close)
      c->p1_ins = nearest;
    else
      c->createNode(mx, my);
  } else if (c->mode == "Move") {
    // Null tells onLeftHeld to move all nodes.
    c->move_alone_ins = close ? nearest : nullptr;
  } else if (c->mode == "Delete") {
    if (close) c->deleteNode(nearest);
  }
}

void Creator_Release() {
  Creator_Controller* c = controller();
  if (!c || !c->p1_ins) return;
  if (creatorSearching()) {
    c->p1_ins = nullptr;  // a drag begun before the search draws no edge
    return;
  }
  Runtime& r = rt();
  Creator_Node* start = c->p1_ins;
  // There is no distance limit at this end: the nearest node is taken however far the mouse is
  // from it. If that is the start node, no edge is made.
  Creator_Node* end = c->nearestNode(r.mouseX(), r.mouseY());
  if (end && end != start) {
    const bool oneWay = c->diode;
    // The edge stores numbers for the solver and pointers for drawing, and both must name the same
    // nodes. The drag's direction becomes p1 to p2, the way a one-way edge may be travelled.
    r.create<Creator_Edge>(0, 0, 0, [&](Creator_Edge& e) {
      e.p1 = start->ind;
      e.p2 = end->ind;
      e.p1_ins = start;
      e.p2_ins = end;
      e.diode = oneWay;
    });
  }
  c->p1_ins = nullptr;
}
