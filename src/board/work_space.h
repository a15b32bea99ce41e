#pragma once

// The square of the canvas that a figure is laid out in: 50 from the left and right edges,
// centred 75 above the canvas's vertical middle.
struct WorkSpaceRect {
  double left = 0, up = 0, W = 0, H = 0, right = 0, bottom = 0;
};

// The work area of the current screen's canvas, computed anew on every call.
WorkSpaceRect WorkSpace();
// The same for a canvas of the given size.
WorkSpaceRect WorkSpace(double canvasW, double canvasH);
