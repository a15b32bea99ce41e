#pragma once
#include <array>
#include <string>
#include <string_view>

// Keys the game and its tools read. Letters and digits are their upper-case ASCII codes.
enum Key : int {
  kKeySpace = ' ',
  kKeyLeft = 256,
  kKeyRight,
  kKeyUp,
  kKeyDown,
  kKeyShift,
  kKeyEscape,
  kKeyEnter,
  kKeyF11,
  kKeyTab,
  kKeyBackspace,
  kKeyCount
};

// "a", "7", "space", "left", "f11" ... to a key; -1 when there is no such key.
int keyFromName(std::string_view name);
std::string keyName(int key);

// The state of the pointer (mouse or first touch) and the keyboard for one frame. Positions are
// window pixels; the runtime maps them to the world through the camera.
struct InputState {
  double windowX = 0, windowY = 0;
  bool leftHeld = false, rightHeld = false;
  bool leftPressed = false, leftReleased = false;  // this frame
  bool rightPressed = false, rightReleased = false;
  std::array<bool, kKeyCount> held{};
  std::array<bool, kKeyCount> pressed{};
  std::array<bool, kKeyCount> released{};

  // Forgets what happened last frame; keeps what is held.
  void newFrame() {
    leftPressed = leftReleased = rightPressed = rightReleased = false;
    pressed.fill(false);
    released.fill(false);
  }
  void pressKey(int k) {
    if (k < 0 || k >= kKeyCount) return;
    if (!held[k]) pressed[k] = true;
    held[k] = true;
  }
  void releaseKey(int k) {
    if (k < 0 || k >= kKeyCount) return;
    if (held[k]) released[k] = true;
    held[k] = false;
  }
  void setLeft(bool down) {
    if (down && !leftHeld) leftPressed = true;
    if (!down && leftHeld) leftReleased = true;
    leftHeld = down;
  }
  void setRight(bool down) {
    if (down && !rightHeld) rightPressed = true;
    if (!down && rightHeld) rightReleased = true;
    rightHeld = down;
  }
};
