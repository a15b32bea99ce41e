#pragma once

// A box: its top left corner and its size.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The camera of view 0: the part of the world it shows (view) and where on the window it
// shows it (port). Everything the player sees goes through this one mapping.
struct Camera {
  Rect view{0, 0, 1080, 1920};
  Rect port{0, 0, 1080, 1920};
  friend bool operator==(const Camera&, const Camera&) = default;

  // World point to window pixel and back.
  double toWindowX(double wx) const { return port.x + (wx - view.x) * port.w / view.w; }
  double toWindowY(double wy) const { return port.y + (wy - view.y) * port.h / view.h; }
  double toWorldX(double px) const { return view.x + (px - port.x) * view.w / port.w; }
  double toWorldY(double py) const { return view.y + (py - port.y) * view.h / port.h; }
};
