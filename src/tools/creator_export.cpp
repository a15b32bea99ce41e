// The creator's ways out: the figure as compact figure text on the clipboard, and every
// figure of the table on contact sheets.
#include <algorithm>
#include <cmath>

#include "board/work_space.h"
#include "figures/figure_export.h"
#include "figures/figure_link.h"
#include "figures/solver.h"
#include "platform/core/runtime.h"
#include "presentation/palette.h"
#include "tools/creator.h"
#include "tools/creator_search.h"
#include "tools/figure_render.h"
#include "tools/tool_files.h"

namespace {

// Pixels to a fraction of the work area's side. Export cuts fractions to four decimals, so
// the float noise of pixels → fraction → pixels (a node loaded at 0.1234 comes back as
// 0.12339999…) would cost a step on every round; nothing an author places is finer than 1e-9.
double fraction(double pixels, double origin, double side) {
  return std::round((pixels - origin) / side * 1e9) / 1e9;
}

// Contact sheets: 10 × 10 slots of 300 × 400, the figure 300 × 300 50 below a slot's top.
constexpr int kSlotW = 300, kSlotH = 400, kFigureSide = 300, kFigureDrop = 50;
constexpr int kColumns = 10, kRows = 10, kPerPage = kColumns * kRows;

}  // namespace

namespace {

// The editor's figure as export builds it, without its fix, and the list the solver takes for
// it.
std::pair<figures::ExportRecord, figures::EdgeList> creatorExport() {
  Runtime& r = rt();
  const WorkSpaceRect w = WorkSpace();
  figures::ExportRecord record;
  for (Creator_Node* n : r.each<Creator_Node>())
    record.nodes[n->ind] = figures::ExportNode{fraction(n->x, w.left, w.W), fraction(n->y, w.up, w.H)};
  // The earliest editor edge on a pair fixes the entry's direction and one-way flag; later ones
  // only add traversals. A loaded edge brings the traversals of its record with it, so a figure
  // loaded and exported again keeps its repeated edges.
  std::vector<std::vector<Creator_Edge*>> byEntry;
  for (Creator_Edge* e : r.each<Creator_Edge>()) {
    const int times = std::max(1, e->stepsStart);
    bool merged = false;
    for (std::size_t k = 0; k < record.edges.size() && !merged; ++k) {
      figures::FigureEdge& entry = record.edges[k];
      if ((entry.p1 == e->p1 && entry.p2 == e->p2) || (entry.p1 == e->p2 && entry.p2 == e->p1)) {
        entry.stepsStart += times;
        byEntry[k].push_back(e);
        merged = true;
      }
    }
    if (!merged) {
      record.edges.push_back({e->p1, e->p2, times, e->diode});
      byEntry.push_back({e});
    }
  }
  // The solver takes the editor edges entry by entry, in the order the exported record lists
  // them, so that loading the text and exporting it again finds the same first solution even
  // when the repeats of an edge were drawn apart.
  figures::EdgeList list;
  for (const auto& group : byEntry)
    for (Creator_Edge* e : group)
      for (int i = 0; i < std::max(1, e->stepsStart); ++i) list.push_back({e->p1, e->p2, e->diode});
  return {std::move(record), std::move(list)};
}

}  // namespace

std::string Figure_Save(const std::string& name) {
  (void)name;
  auto [record, list] = creatorExport();
  return startCreatorExport(std::move(record), std::move(list));
}

std::string finishCreatorExport(figures::ExportRecord record, figures::Sequence fix) {
  Runtime& r = rt();
  record.fix = std::move(fix);
  const std::string text = figures::encodeFigure(record, figures::TextForm::Clipboard);
  r.log("Figure_Save: " + text);
  // In a browser the text goes out as a link that plays it: whoever opens it gets the figure.
  const std::string page = r.services().browser ? r.services().browser->pageAddress() : std::string();
  if (page.empty()) {
    r.clipboard().setText(text);
    r.dialogs().message("Saved in clipboard");
  } else {
    const std::string link = figures::figureLink(page, figures::clipboardToTable(text));
    r.clipboard().setText(link);
    r.log("Figure_Save: " + link);
    r.dialogs().message("Saved in clipboard, as a link that plays it:\n" + link);
  }
  return text;
}

std::string creatorFigureText() {
  return figures::encodeFigure(creatorExport().first, figures::TextForm::Table);
}

namespace {

// Writes the pages and frees them; a page that could not be written says so in the log.
void writePages(Creator_Controller::PendingPages& pages) {
  Runtime& r = rt();
  Graphics& g = r.graphics();
  const std::vector<bool> written = g.saveImagesPng(pages);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i >= written.size() || !written[i]) r.log("printPage: could not write " + pages[i].second);
    g.freeImage(pages[i].first);
  }
  pages.clear();
}

}  // namespace

void Creator_Controller::printPage(const std::vector<int>& list, const std::string& prefix,
                                   PendingPages* pending) {
  Runtime& r = rt();
  Graphics& g = r.graphics();
  auto folder = toolOutputFolder(kSheetsFolder);
  std::size_t i = 0;
  const std::size_t pages = (list.size() + kPerPage - 1) / kPerPage;
  for (std::size_t p = 0; p < pages; ++p) {
    ImageId page = g.createImage(kColumns * kSlotW, kRows * kSlotH);
    if (!page) {
      r.log("printPage: cannot make page " + std::to_string(p + 1) + " of " + prefix);
      break;
    }
    const Color savedColor = g.color();
    g.setTarget(page);
    g.clear(colors_basic::white);
    g.setAlpha(1);
    g.setColor(colors_basic::black);
    g.circle(0, 0, 10, false);
    for (int slot = 0; slot < kPerPage && i < list.size(); ++slot) {
      const int row = slot / kColumns, column = slot % kColumns;
      ImageId figure = 0;
      // A figure that gives no image is left out, and the next one takes its slot.
      while (i < list.size()) {
        r.log(std::to_string(i));
        Figures_Color(static_cast<int>(i));
        figure = FigureToSurface(std::to_string(list[i]), kFigureSide, kFigureSide);
        if (figure) break;
        r.log("printPage: figure " + std::to_string(list[i]) + " at " + std::to_string(i) +
              " gives no image and is skipped");
        ++i;
      }
      if (!figure) break;
      const double sx = column * kSlotW, sy = row * kSlotH;
      g.drawImage(figure, sx, sy + kFigureDrop);
      g.setColor(colors_basic::black);
      g.rectangle(sx, sy, sx + kSlotW, sy + kSlotH, true, 2);
      g.text(sx + 10, sy + 10, std::to_string(i) + ") -> " + std::to_string(list[i]), Font::Font_30);
      g.freeImage(figure);
      r.log(std::to_string(i) + " DONE");
      ++i;
    }
    g.resetTarget();
    g.setColor(savedColor);
    const std::string file = prefix + std::to_string(p + 1) + ".png";
    if (!folder) {
      g.freeImage(page);
    } else if (pending) {
      pending->emplace_back(page, (*folder / file).string());
    } else {
      PendingPages one{{page, (*folder / file).string()}};
      writePages(one);
    }
    r.log("Page: " + std::to_string(p + 1));
  }
  r.log(prefix + " DONE");
}

void Creator_Controller::printAll() {
  Runtime& r = rt();
  FiguresLists lists = Cretor_Figures_Lists();
  r.log("Figures Games:" + std::to_string(lists.list_game.size()));
  r.log("Figures Ignored:" + std::to_string(lists.list_others.size()));
  // The encoder takes most of the time of a sheet, so all of them are written side by side.
  PendingPages pages;
  printPage(lists.list_game, "Game", &pages);
  printPage(lists.list_others, "Others", &pages);
  writePages(pages);
  auto folder = toolOutputFolder(kSheetsFolder);
  r.dialogs().message(folder ? "Print All DONE\nSheets in " + folder->string()
                             : "Print All DONE\nNo sheets written: there is no data folder");
}
