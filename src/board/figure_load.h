#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "board/board_hooks.h"
#include "figures/figure_table.h"
#include "platform/core/runtime.h"

namespace figure_load_detail {
std::string describeSource(int id);
std::string describeSource(std::string_view source);
}  // namespace figure_load_detail

// Replaces whatever NodeKind and EdgeKind showed with the figure `record`, laid out in the
// rectangle (left, up, W, H) less `margin` (a fraction of its side) on every edge. Nodes come
// first, in increasing number; then the edges in record order.
template <class NodeKind, class EdgeKind>
void Figure_Place(const figures::FigureRecord& record, double left, double up, double W, double H,
                  double margin) {
  Runtime& r = rt();
  r.destroyAll<NodeKind>();
  r.destroyAll<EdgeKind>();

  const double span = 1 - 2 * margin;
  int made = 0;
  for (const auto& [number, node] : record.nodes) {
    const double nx = left + (margin + node.X / 10000) * W * span;
    const double ny = up + (margin + node.Y / 10000) * H * span;
    // A structured binding cannot be captured by every compiler (clang 14 refuses): copy it.
    const int ind = number;
    r.template create<NodeKind>(nx, ny, -1, [ind](NodeKind& n) { n.ind = ind; });
    ++made;
  }
  if (auto& hook = boardHooks(r).figureLoadNodeCount) hook(made);

  for (const auto& edge : record.edges) {
    auto* a = r.template first<NodeKind>([&](const NodeKind& n) { return n.ind == edge.p1; });
    auto* b = r.template first<NodeKind>([&](const NodeKind& n) { return n.ind == edge.p2; });
    if (!a || !b) {
      // A checked record never names a missing node; an edge without its ends cannot be drawn.
      r.log("Figure_Load: edge " + std::to_string(edge.p1) + "-" + std::to_string(edge.p2) +
            " names a missing node and is left out");
      continue;
    }
    r.template create<EdgeKind>(0, 0, 0, [&](EdgeKind& e) {
      e.p1 = edge.p1;
      e.p2 = edge.p2;
      e.p1_ins = a;
      e.p2_ins = b;
      e.stepsStart = edge.stepsStart;
      e.diode = edge.diode;
    });
  }
}

// As Figure_Place, with the figure of `source` (a figure id, a name or a quoted figure text).
// A source that gives no figure leaves the board empty, with a log line.
template <class NodeKind, class EdgeKind, class Source>
void Figure_Load(const Source& source, double left, double up, double W, double H, double margin) {
  auto record = figures::LoadDataByFilenameOrIndex(source);
  if (!record) {
    Runtime& r = rt();
    r.destroyAll<NodeKind>();
    r.destroyAll<EdgeKind>();
    r.log("Figure_Load: no figure for " + figure_load_detail::describeSource(source));
    return;
  }
  Figure_Place<NodeKind, EdgeKind>(*record, left, up, W, H, margin);
}
