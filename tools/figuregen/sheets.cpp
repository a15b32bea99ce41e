/*
 * Renders figures and difficulty values to PNG files with cairo. For each page, writeSheets makes
 * a surface, walks its cells, hands each figure to drawFigure and prints two caption lines below
 * it; writePlot lays one bar chart on a single surface of fixed size. Colour, font and current
 * point live in the cairo context and carry over between calls, so a helper may rely on what its
 * caller set, as centredNumber does for colour and font face.
 */
#include "sheets.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace figuregen {
namespace {

// A number in the current colour, centred on p.
void centredNumber(cairo_t* cr, int value, Point p, double size) {
  cairo_set_font_size(cr, size);
  std::string t = std::to_string(value);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, t.c_str(), &ext);
  // The extents give the ink box relative to the text origin, so the bearing is subtracted along
  // with half the size. With width 10 and x_bearing 1, text centred on x = 50 starts at 44 and its
  // ink covers 45 to 55.
  cairo_move_to(cr, p.x - ext.width / 2 - ext.x_bearing, p.y - ext.height / 2 - ext.y_bearing);
  cairo_show_text(cr, t.c_str());
}

// Paints in layers: lines first, then the marks at edge midpoints, then the nodes, so no line
// covers a mark and the node discs hide the line ends.
void drawFigure(cairo_t* cr, const Figure& f, double x0, double y0, double size) {
  // Figure units 0..10000 onto the cell, as the board does at margin 0.1.
  auto px = [&](Point p) {
    return Point{x0 + (0.08 + 0.8 * p.x / 10000) * size, y0 + (0.08 + 0.8 * p.y / 10000) * size};
  };
  double unit = size / 980.0;  // one world unit of a board 980 wide
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const Link& e : f.links) {
    Point a = px(f.points[static_cast<size_t>(e.a)]), b = px(f.points[static_cast<size_t>(e.b)]);
    if (e.steps >= 2)
      cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    else
      cairo_set_source_rgb(cr, 0.62, 0.64, 0.68);
    // In a cell of 490 pixels unit is 0.5, so an edge is 10 pixels wide, or 15 when drawn three
    // times or more.
    cairo_set_line_width(cr, 20 * unit * (e.steps >= 3 ? 1.5 : 1.0));
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
  }
  for (const Link& e : f.links) {
    Point a = px(f.points[static_cast<size_t>(e.a)]), b = px(f.points[static_cast<size_t>(e.b)]);
    Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (e.diode) {
      // Both ends are already in screen coordinates, so y pointing down needs no correction. The
      // tip lies s ahead of the midpoint towards b, the rear corners s away at 2.5 radians (about
      // 143 degrees) to either side.
      double ang = std::atan2(b.y - a.y, b.x - a.x);
      double s = 34 * unit;
      cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
      cairo_move_to(cr, m.x + s * std::cos(ang), m.y + s * std::sin(ang));
      cairo_line_to(cr, m.x + s * std::cos(ang + 2.5), m.y + s * std::sin(ang + 2.5));
      cairo_line_to(cr, m.x + s * std::cos(ang - 2.5), m.y + s * std::sin(ang - 2.5));
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    if (e.steps >= 3) {
      cairo_set_source_rgb(cr, 0.1, 0.3, 0.9);
      // The count printed for an earlier edge leaves a current point behind; without a new
      // sub-path a line would join it to this arc.
      cairo_new_sub_path(cr);
      cairo_arc(cr, m.x, m.y, 22 * unit, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      centredNumber(cr, e.steps, m, 28 * unit);
    }
  }
  std::vector<int> number = nodeNumbers(f.points);
  for (size_t i = 0; i < f.points.size(); ++i) {
    Point p = px(f.points[i]);
    cairo_set_source_rgb(cr, 0.98, 0.8, 0.25);
    cairo_new_path(cr);
    cairo_arc(cr, p.x, p.y, 45 * unit, 0, 2 * std::numbers::pi);
    // Keeps the circle as the current path so the stroke below can outline it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 3 * unit);
    cairo_stroke(cr);
    centredNumber(cr, number[i], p, 40 * unit);
  }
}

}  // namespace

// The last page keeps the full grid size even when partly filled. cols and rows must be positive,
// as their product is the step of the page loop. With cell = 300 the caption is 50 high and a row
// takes 350 pixels.
std::vector<std::string> writeSheets(const std::vector<SheetEntry>& entries, const std::string& prefix,
                                     int cols, int rows, int cell) {
  std::vector<std::string> files;
  int perPage = cols * rows;
  int caption = cell / 6;
  for (size_t start = 0; start < entries.size(); start += static_cast<size_t>(perPage)) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * (cell + caption));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (int k = 0; k < perPage && start + static_cast<size_t>(k) < entries.size(); ++k) {
      const SheetEntry& e = entries[start + static_cast<size_t>(k)];
      // Cells fill row by row: with 4 columns, k = 5 lands in column 1, row 1.
      double x0 = (k % cols) * cell, y0 = (k / cols) * (cell + caption);
      cairo_set_source_rgb(cr, 0.96, 0.96, 0.94);
      cairo_rectangle(cr, x0 + 2, y0 + 2, cell - 4, cell + caption - 4);
      cairo_fill(cr);
      drawFigure(cr, e.figure, x0, y0, cell);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_font_size(cr, caption * 0.36);
      cairo_move_to(cr, x0 + 8, y0 + cell + caption * 0.38);
      cairo_show_text(cr, e.title.c_str());
      cairo_set_font_size(cr, caption * 0.27);
      cairo_move_to(cr, x0 + 8, y0 + cell + caption * 0.78);
      cairo_show_text(cr, e.detail.c_str());
    }
    char name[32];
    std::snprintf(name, sizeof name, "%02d.png", static_cast<int>(start / static_cast<size_t>(perPage)) + 1);
    std::string path = prefix + name;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // A page that fails is left out of the result and the next is still tried. Cairo objects in an
    // error state ignore drawing calls, so this check also catches a surface that could not be
    // created.
    if (cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS) files.push_back(path);
    cairo_surface_destroy(surface);
  }
  return files;
}

bool writePlot(const std::vector<PlotBar>& bars, const std::string& path, const std::string& title) {
  const int w = 1600, h = 700, left = 70, right = 20, top = 60, bottom = 60;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // Starting from 1 keeps the scale above zero when there are no bars. Rounding up to a multiple
  // of 5 then puts the last grid line on the top edge: 23.4 gives 25, an empty list gives 5.
  double maxV = 1;
  for (const auto& b : bars) maxV = std::max(maxV, b.value);
  maxV = std::ceil(maxV / 5) * 5;
  double plotW = w - left - right, plotH = h - top - bottom;
  double bw = plotW / std::max<size_t>(1, bars.size());
  cairo_set_line_width(cr, 1);
  cairo_set_font_size(cr, 14);
  for (double v = 0; v <= maxV + 1e-9; v += 5) {
    double y = top + plotH * (1 - v / maxV);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, w - right, y);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_move_to(cr, 20, y + 5);
    cairo_show_text(cr, std::to_string(static_cast<int>(v)).c_str());
  }
  const double colours[4][3] = {{0.55, 0.6, 0.65}, {0.1, 0.1, 0.1}, {0.85, 0.2, 0.15}, {0.45, 0.15, 0.6}};
  for (size_t i = 0; i < bars.size(); ++i) {
    const auto& b = bars[i];
    // The clamp keeps an unexpected kind inside the colour table.
    const double* c = colours[std::clamp(b.kind, 0, 3)];
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    // Zero sits at y = 640 and maxV at y = 60; the height is measured down to the baseline.
    double y = top + plotH * (1 - b.value / maxV);
    cairo_rectangle(cr, left + i * bw + 1, y, bw - 2, top + plotH - y);
    cairo_fill(cr);
    if (b.mark) {
      cairo_set_source_rgb(cr, 0.1, 0.5, 0.9);
      cairo_new_path(cr);
      cairo_arc(cr, left + (i + 0.5) * bw, y - 8, 4, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
  }
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  for (size_t i = 0; i < bars.size(); i += 10) {
    cairo_move_to(cr, left + i * bw, h - bottom + 20);
    cairo_show_text(cr, std::to_string(i + 1).c_str());
  }
  cairo_set_font_size(cr, 18);
  cairo_move_to(cr, left, 30);
  cairo_show_text(cr, title.c_str());
  cairo_set_font_size(cr, 14);
  const char* names[4] = {"plain", "drawn twice", "one-way", "both"};
  for (int k = 0; k < 4; ++k) {
    // Four entries of 130 pixels end exactly at the right margin. names and colours share the
    // index used for kind.
    double x = w - right - 520 + k * 130;
    cairo_set_source_rgb(cr, colours[k][0], colours[k][1], colours[k][2]);
    cairo_rectangle(cr, x, 40, 14, 14);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_move_to(cr, x + 20, 52);
    cairo_show_text(cr, names[k]);
  }
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace figuregen
