#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/entity.h"
#include "screens/popup.h"

// Keyboard play on the player's screens. Tab and Shift+Tab move a focus ring over what can be
// pressed, in reading order (the top popup's rows and button while one is open); Enter or
// Space presses it, the arrows move the ring to the nearest target that way; Escape closes the
// top popup, else goes back (game to levels to menu). On the game screen the ring goes over
// the nodes: every node before a start, then those the path can reach next, in number order;
// Enter starts or moves there; O opens the options, Backspace and Z undo, R restarts, H asks
// for the hint. The ring shows from the first key and hides at the next pointer press.
class KeyFocus : public Entity {
 public:
  static constexpr int kDepth = -1000;    // in front of every popup
  static constexpr double kRingGap = 14;  // the ring stands this far outside what it marks
  static constexpr double kRingWidth = 8;
  static constexpr double kNodeRing = 72;  // a node's ring's radius

  std::string_view kind() const override { return "KeyFocus"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;
  std::optional<Rect> pressArea() const override { return std::nullopt; }

  // What the focus can stand on now, in the order Tab visits it.
  std::vector<FocusTarget> targets();
  // The target the ring stands on, if it still exists.
  std::optional<FocusTarget> focused();

  bool shown = false;  // the ring is drawn (from the first key to the next pointer press)

 private:
  void moveFocus(int by);
  void moveTowards(double dx, double dy);
  void press();
  void back();
  void setFocus(const std::optional<FocusTarget>& t);
  bool boardKeys();  // the game screen's own keys; true when one was taken

  std::uint64_t serial_ = 0;  // the focused target's entity (0: none) and part
  std::string part_;
  std::size_t pathLength_ = 0;  // the path's length when the focus was last cleared for a move
  bool started_ = false;
};

// Puts keyboard play on every player screen.
void installKeyFocus(Runtime& r);
