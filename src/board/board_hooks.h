#pragma once
#include <functional>

class Runtime;

// What the board must ask of the screens above it, which it cannot name: the screen that shows
// the board fills these in while it does. They are a part of each runtime's game state, so
// they end with the runtime and never outlive what they captured.
struct BoardHooks {
  // Whether a popup covers the screen: the board's input then belongs to the popup, and the
  // demonstration hides its hand. Empty: no popup is open.
  std::function<bool()> popupOpen;
  // What the menu's demonstration does one second after each solve: the board cannot rebuild
  // the menu itself. Empty: the demonstration pointer just goes.
  std::function<void()> demonstrationReload;
  // The figure creator keeps a node counter that every load must set to the number of nodes
  // loaded. Empty without a creator.
  std::function<void(int nodeCount)> figureLoadNodeCount;
};

BoardHooks& boardHooks(Runtime& runtime);

// Whether a popup covers the screen of `runtime`.
bool boardPopupOpen(Runtime& runtime);
