#include "screens/key_focus.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "board/choose_node.h"
#include "board/game_node.h"
#include "board/hint_hand.h"
#include "board/node_options.h"
#include "board/pointer.h"
#include "platform/core/runtime.h"
#include "records/sound_switch.h"
#include "screens/buttons.h"
#include "screens/game_controller.h"
#include "screens/levels_screen.h"
#include "screens/settings_popups.h"

namespace {

bool playerRoom(const std::string& room) {
  return room == "Room_Menu" || room == "Room_Levels" || room == "Room_Game";
}

double centreX(const Rect& b) {
  return b.x + b.w / 2;
}
double centreY(const Rect& b) {
  return b.y + b.h / 2;
}

// The popup in front: the one made last.
Popup* topPopup(Runtime& r) {
  Popup* top = nullptr;
  for (Popup* p : r.each<Popup>())
    if (!p->closed()) top = p;
  return top;
}

Entity* entityBySerial(Runtime& r, std::uint64_t serial) {
  if (serial == 0) return nullptr;
  for (Entity* e : r.each<Entity>())
    if (e->serial() == serial) return e;
  return nullptr;
}

FocusTarget nodeTarget(Game_Node* n) {
  return {n, "", Rect{n->x - kNear, n->y - kNear, 2 * kNear, 2 * kNear}, true};
}

// Nodes in number order, each number once.
std::vector<Game_Node*> byNumber(std::vector<Game_Node*> nodes) {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const Game_Node* a, const Game_Node* b) { return a->ind < b->ind; });
  nodes.erase(std::unique(nodes.begin(), nodes.end(),
                          [](const Game_Node* a, const Game_Node* b) { return a->ind == b->ind; }),
              nodes.end());
  return nodes;
}

// The nodes the board's focus goes over: every node before a start, then the nodes the path
// can reach next (while the hand shows the way, the one it shows).
std::vector<Game_Node*> boardNodes(Runtime& r) {
  Game_Pointer* p = r.first<Game_Pointer>();
  if (!p) {
    if (!r.first<Game_ChooseNode>()) return {};
    std::vector<Game_Node*> all;
    for (Game_Node* n : r.each<Game_Node>()) all.push_back(n);
    return byNumber(all);
  }
  if (hintRunning()) return byNumber(p->next_options);
  return byNumber(NodeOptions(p->moves.back()));
}

// Rows from top to bottom, each from left to right: a target shares a row with the first of it
// when their centres lie within half that one's height.
void readingOrder(std::vector<FocusTarget>& v) {
  std::stable_sort(v.begin(), v.end(), [](const FocusTarget& a, const FocusTarget& b) {
    return centreY(a.box) < centreY(b.box);
  });
  std::size_t start = 0;
  while (start < v.size()) {
    std::size_t end = start + 1;
    const double top = centreY(v[start].box), reach = std::max(v[start].box.h / 2, 1.0);
    while (end < v.size() && centreY(v[end].box) - top < reach) ++end;
    std::stable_sort(
        v.begin() + static_cast<std::ptrdiff_t>(start), v.begin() + static_cast<std::ptrdiff_t>(end),
        [](const FocusTarget& a, const FocusTarget& b) { return centreX(a.box) < centreX(b.box); });
    start = end;
  }
}

// Presses a button of the screen as the pointer would, at its centre.
template <class T>
bool clickFirst(Runtime& r) {
  T* e = r.first<T>();
  if (!e) return false;
  const std::optional<Rect> box = e->pressArea();
  if (!box) return false;
  r.queueClick(centreX(*box), centreY(*box));
  return true;
}

}  // namespace

void KeyFocus::onCreate() {
  depth = kDepth;
}

std::vector<FocusTarget> KeyFocus::targets() {
  Runtime& r = runtime();
  if (Popup* top = topPopup(r)) return top->focusTargets();
  std::vector<FocusTarget> out;
  if (r.roomName() == "Room_Game") {
    for (Game_Node* n : boardNodes(r)) out.push_back(nodeTarget(n));
    return out;
  }
  for (Entity* e : r.each<Entity>()) {
    if (!e->visible || (!dynamic_cast<ScreenImage*>(e) && !dynamic_cast<Translator_button*>(e))) continue;
    const std::optional<Rect> area = e->pressArea();
    if (!area) continue;
    Rect box = e->imageBox().value_or(*area);
    // A control that draws no box of its own (the language code) is ringed at its touch target.
    if (box.w <= 0 || box.h <= 0) box = *area;
    out.push_back({e, "", box, std::abs(box.w - box.h) < 2});
  }
  readingOrder(out);
  return out;
}

std::optional<FocusTarget> KeyFocus::focused() {
  if (serial_ == 0) return std::nullopt;
  for (const FocusTarget& t : targets())
    if (t.entity->serial() == serial_ && t.part == part_) return t;
  return std::nullopt;
}

void KeyFocus::setFocus(const std::optional<FocusTarget>& t) {
  Runtime& r = runtime();
  if (Entity* old = entityBySerial(r, serial_)) {
    old->keyFocus = false;
    old->keyFocusPart.clear();
  }
  serial_ = t ? t->entity->serial() : 0;
  part_ = t ? t->part : "";
  if (t) {
    t->entity->keyFocus = true;
    t->entity->keyFocusPart = t->part;
  }
}

void KeyFocus::moveFocus(int by) {
  const std::vector<FocusTarget> ts = targets();
  if (ts.empty()) {
    setFocus(std::nullopt);
    return;
  }
  const int n = static_cast<int>(ts.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (ts[static_cast<std::size_t>(i)].entity->serial() == serial_ &&
        ts[static_cast<std::size_t>(i)].part == part_)
      at = i;
  const int next = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
  setFocus(ts[static_cast<std::size_t>(next)]);
}

void KeyFocus::moveTowards(double dx, double dy) {
  Runtime& r = runtime();
  std::optional<FocusTarget> from = focused();
  double fx = 0, fy = 0;
  if (from) {
    fx = centreX(from->box), fy = centreY(from->box);
  } else if (Game_Pointer* p =
                 r.roomName() == "Room_Game" && !topPopup(r) ? r.first<Game_Pointer>() : nullptr) {
    fx = p->moves.back()->x, fy = p->moves.back()->y;
  } else {
    moveFocus(1);
    return;
  }
  // The nearest target that lies that way (within about 60 degrees of it), going along the way
  // counting less than going across it.
  std::optional<FocusTarget> best;
  double bestScore = 0;
  for (const FocusTarget& t : targets()) {
    if (from && t.entity == from->entity && t.part == from->part) continue;
    const double vx = centreX(t.box) - fx, vy = centreY(t.box) - fy;
    const double along = vx * dx + vy * dy, across = std::abs(vx * dy - vy * dx);
    if (along <= 0 || across > 1.8 * along) continue;
    const double score = along + 2 * across;
    if (!best || score < bestScore) {
      best = t;
      bestScore = score;
    }
  }
  if (best) setFocus(best);
}

void KeyFocus::press() {
  Runtime& r = runtime();
  const std::optional<FocusTarget> t = focused();
  if (!t) return;
  if (auto* node = dynamic_cast<Game_Node*>(t->entity)) {
    if (Game_ChooseNode* chooser = r.first<Game_ChooseNode>()) {
      if (!chooser->startAt(node)) {
        Sound_Adapter_play(kSoundDeadEnd);
        return;
      }
      // A keyboard start holds no drag: the path waits for the next key.
      if (!hintRunning())
        for (Game_Pointer* p : r.each<Game_Pointer>()) p->next_options.clear();
      setFocus(std::nullopt);
      return;
    }
    Game_Pointer* p = r.first<Game_Pointer>();
    if (!p) return;
    const std::vector<Game_Node*> reach = boardNodes(r);
    if (std::find(reach.begin(), reach.end(), node) == reach.end()) {
      p->refuse(node);
      return;
    }
    if (hintRunning()) {
      // The hand's way is taken as a drag takes it: at once.
      p->AddMove(node);
      p->MoveDone();
    } else {
      p->AddMove(node);
    }
    setFocus(std::nullopt);
    return;
  }
  r.queueClick(centreX(t->box), centreY(t->box));
}

void KeyFocus::back() {
  Runtime& r = runtime();
  if (r.roomName() == "Room_Game")
    clickFirst<Game_Back>(r);
  else if (r.roomName() == "Room_Levels")
    clickFirst<Levels_Back>(r);
}

bool KeyFocus::boardKeys() {
  Runtime& r = runtime();
  if (r.roomName() != "Room_Game" || topPopup(r)) return false;
  if (r.keyPressed('O')) return clickFirst<Game_Options>(r);
  if (r.keyPressed(kKeyBackspace) || r.keyPressed('Z')) return clickFirst<Game_ReDo>(r);
  if (r.keyPressed('R')) return clickFirst<Game_Restart>(r);
  if (r.keyPressed('H')) return clickFirst<Game_Hint>(r);
  return false;
}

void KeyFocus::onStep() {
  Runtime& r = runtime();
  // A pointer press puts the ring away.
  if (r.input().leftPressed && !r.clickQueued()) {
    shown = false;
    setFocus(std::nullopt);
  }
  // Each move of the path (and a start, an undo, a restart) clears the board's focus.
  if (r.roomName() == "Room_Game") {
    const Game_Pointer* p = r.first<Game_Pointer>();
    const std::size_t length = p ? p->moves.size() : 0;
    if (length != pathLength_ || (p != nullptr) != started_) setFocus(std::nullopt);
    pathLength_ = length;
    started_ = p != nullptr;
  }
  // A focus whose target has gone (a closed popup, a new page) is no focus.
  if (serial_ != 0 && !focused()) setFocus(std::nullopt);

  bool taken = true;
  if (r.keyPressed(kKeyTab))
    moveFocus(r.keyHeld(kKeyShift) ? -1 : 1);
  else if (r.keyPressed(kKeyLeft))
    moveTowards(-1, 0);
  else if (r.keyPressed(kKeyRight))
    moveTowards(1, 0);
  else if (r.keyPressed(kKeyUp))
    moveTowards(0, -1);
  else if (r.keyPressed(kKeyDown))
    moveTowards(0, 1);
  else if (r.keyPressed(kKeyEnter) || r.keyPressed(kKeySpace))
    press();
  else if (r.keyPressed(kKeyEscape)) {
    if (Popup* top = topPopup(r))
      top->close();
    else
      back();
  } else
    taken = boardKeys();
  if (taken) shown = true;
}

void KeyFocus::onDraw() {
  if (!shown) return;
  const std::optional<FocusTarget> t = focused();
  if (!t) return;
  Graphics& g = runtime().graphics();
  const Rect& b = t->box;
  // A dark ring in a white rim: it reads on white panels, on the palette's colours and on nodes.
  for (const auto& [c, width] :
       {std::pair{colors_basic::white, kRingWidth + 8}, {Color{25, 25, 35}, kRingWidth}}) {
    g.setColor(c);
    g.setAlpha(1);
    if (dynamic_cast<Game_Node*>(t->entity))
      g.circle(centreX(b), centreY(b), kNodeRing, true, width);
    else if (t->round)
      g.circle(centreX(b), centreY(b), std::max(b.w, b.h) / 2 + kRingGap, true, width);
    else
      g.rectangle(b.x - kRingGap, b.y - kRingGap, b.x + b.w + kRingGap, b.y + b.h + kRingGap, true, width);
  }
}

void KeyFocus::dumpFields(nlohmann::ordered_json& out) const {
  out["shown"] = shown;
}

void installKeyFocus(Runtime& r) {
  r.addRoomStartHook([&r] {
    if (playerRoom(r.roomName())) r.create<KeyFocus>(0, 0, KeyFocus::kDepth);
  });
}
