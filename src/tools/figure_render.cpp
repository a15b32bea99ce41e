/*
 * Draws a figure record into an offscreen image and passes that image on as it is, as a sprite or
 * as a PNG file. The id and text overloads differ only in how they look the record up; both end in
 * render, and 0 stands for failure all the way up the chain. Whoever holds the image last must
 * free it: toSprite and FigureSaveImage do so themselves, while FigureToSurface leaves it to its
 * caller. The figure lists at the end are separate and draw nothing.
 */
#include "tools/figure_render.h"

#include <algorithm>

#include "figures/figure_table.h"
#include "platform/core/runtime.h"
#include "presentation/palette.h"
#include "tools/tool_files.h"

namespace {

// These sizes do not scale with w or h, so on a small image lines and dots look heavier against
// the figure.
constexpr double kEdgeWidth = 5;
constexpr double kNodeRadius = 10;
constexpr double kArrowHead = 20;
constexpr double kArrowWidth = 3;

// All early returns come before the graphics state is touched, so a failed call leaves target,
// colour and alpha as they were.
ImageId render(const std::optional<figures::FigureRecord>& record, int w, int h) {
  if (!record || record->nodes.empty() || w <= 0 || h <= 0) return 0;
  Graphics& g = rt().graphics();
  ImageId image = g.createImage(w, h);
  if (!image) return 0;
  const Color savedColor = g.color();
  const double savedAlpha = g.alpha();
  g.setTarget(image);
  g.clear(colors_basic::white);
  g.setAlpha(1);
  // The axes scale separately, so a non-square image stretches the figure: X 2500 lands at 100
  // when w is 400, Y 2500 at 200 when h is 800.
  auto px = [&](double X) { return X * w / 10000; };
  auto py = [&](double Y) { return Y * h / 10000; };
  for (const figures::FigureEdge& e : record->edges) {
    auto a = record->nodes.find(e.p1), b = record->nodes.find(e.p2);
    // An edge naming a node the record lacks is skipped; the rest is still drawn.
    if (a == record->nodes.end() || b == record->nodes.end()) continue;
    const double x1 = px(a->second.X), y1 = py(a->second.Y);
    const double x2 = px(b->second.X), y2 = py(b->second.Y);
    g.setColor(e.stepsStart > 1 ? colors_basic::black : colors().c2);
    g.line(x1, y1, x2, y2, kEdgeWidth);
    if (e.diode) {
      g.setColor(colors_basic::black);
      g.arrow(x1, y1, (x1 + x2) / 2, (y1 + y2) / 2, kArrowHead, kArrowWidth);
    }
  }
  // The map holds the nodes in increasing number, gaps skipped: 1, 2, 4 draws all three.
  g.setColor(colors().c2);
  for (const auto& [number, node] : record->nodes) g.circle(px(node.X), py(node.Y), kNodeRadius, false);
  // The target goes back first, then colour and alpha, so drawing that follows in the same frame
  // is unaffected.
  g.resetTarget();
  g.setColor(savedColor);
  g.setAlpha(savedAlpha);
  return image;
}

// Takes ownership of the image and frees it even when no sprite came of it.
SpriteId toSprite(ImageId image, int w, int h) {
  if (!image) return 0;
  Graphics& g = rt().graphics();
  SpriteId s = g.spriteFromImage(image, 0, 0, w, h, w / 2.0, h / 2.0);
  g.freeImage(image);
  return s;
}

}  // namespace

ImageId FigureToSurface(std::string_view source, int w, int h) {
  return render(figures::LoadDataByFilenameOrIndex(source), w, h);
}

ImageId FigureToSurface(int id, int w, int h) {
  return render(figures::LoadDataByFilenameOrIndex(id), w, h);
}

SpriteId FigureToSprite(std::string_view source, int w, int h) {
  return toSprite(FigureToSurface(source, w, h), w, h);
}

SpriteId FigureToSprite(int id, int w, int h) {
  return toSprite(FigureToSurface(id, w, h), w, h);
}

bool FigureSaveImage(const std::string& name, int w, int h) {
  Runtime& r = rt();
  // The name becomes part of a path below, so it is checked before anything is rendered.
  if (!isPlainPngName(name)) {
    r.log("FigureSaveImage: refused the file name \"" + name + "\": a plain name ending in .png is needed");
    return false;
  }
  ImageId image = FigureToSurface(name, w, h);
  if (!image) {
    r.log("FigureSaveImage: no figure for \"" + name + "\"");
    return false;
  }
  bool saved = false;
  if (auto folder = toolOutputFolder(kSheetsFolder)) {
    const std::string path = (*folder / name).string();
    saved = r.graphics().saveImagePng(image, path);
    r.log(saved ? "FigureSaveImage: wrote " + path : "FigureSaveImage: could not write " + path);
  }
  // Reached with or without an output folder, so the image is released on both paths.
  r.graphics().freeImage(image);
  return saved;
}

FiguresLists Cretor_Figures_Lists() {
  return figuresLists([](int id) { return figures::FigureData(id); }, figures::kFigureCount,
                      figures::Figures_Order_Array());
}

// With texts for 0, 1, 2 and the order 2, 0, 2, list_game becomes 2, 0, 2 and list_others keeps 1.
FiguresLists figuresLists(const std::function<std::string_view(int)>& text, int count,
                          const std::vector<int>& order) {
  Runtime& r = rt();
  FiguresLists out;
  for (int id = 0; id < count; ++id) {
    if (text(id).empty()) {
      r.log("Figure error at: " + std::to_string(id));
      break;
    }
    out.list_others.push_back(id);
  }
  // Logged before the order's ids are taken out, so the total counts every id scanned.
  r.log("Figures Total:" + std::to_string(out.list_others.size()));
  for (int id : order) {
    out.list_game.push_back(id);
    auto it = std::find(out.list_others.begin(), out.list_others.end(), id);
    // A repeated id is already gone the second time, and an id past the scan was never there; both
    // still stay in list_game.
    if (it != out.list_others.end()) out.list_others.erase(it);
  }
  return out;
}
