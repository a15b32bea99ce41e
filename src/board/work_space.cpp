/*
 * Derives the figure's square from the room size: a 1000 by 1600 canvas gives left 50, up 275,
 * side 900.
 */
#include "board/work_space.h"

#include "platform/core/runtime.h"

WorkSpaceRect WorkSpace(double canvasW, double canvasH) {
  WorkSpaceRect r;
  r.left = 50;
  r.up = (canvasH - (canvasW + 50)) / 2;
  r.W = canvasW - 100;
  r.H = r.W;
  r.right = r.left + r.W;
  r.bottom = r.up + r.H;
  return r;
}

WorkSpaceRect WorkSpace() {
  return WorkSpace(rt().roomWidth(), rt().roomHeight());
}
