/*
 * Runs the creator's path searches in bounded slices, so that a long search leaves time for
 * drawing and input. A start function builds the search and runs its first slice on the spot; a
 * search that ends there is reported at once, and any other moves into a panel entity that runs
 * one more slice per step. A solve ends in a verdict message, an export in finishCreatorExport.
 * Stopping the panel skips both, so a stopped export never reaches the clipboard.
 */
#include "tools/creator_search.h"

#include <algorithm>
#include <cmath>

#include "figures/figure_export.h"
#include "platform/core/runtime.h"
#include "presentation/palette.h"
#include "records/sound_switch.h"
#include "tools/creator_texts.h"

namespace {

constexpr double kFrameYscale = 20;  // a lower frame than a dialog's: title, progress, button
constexpr double kBarWidth = 600, kBarHeight = 24;

// The same bound scales the bar in onDraw, so a full bar means the search is about to be cut off.
figures::SolveLimits limits() {
  return figures::SolveLimits{CreatorSearch::kMaxPositions};
}

// Runs one slice of the search; true when it is over.
bool runSlice(figures::PathSearch& search) {
  Runtime& r = rt();
  Clock* clock = r.services().clock;
  const double began = clock ? clock->seconds() : 0;
  // positions() counts over the whole search, so a slice measures its own share from this starting
  // value.
  const std::uint64_t before = search.positions();
  while (!search.done()) {
    const std::uint64_t spent = search.positions() - before;
    if (spent >= CreatorSearch::kSlicePositions) break;
    if (clock && clock->seconds() - began >= CreatorSearch::kSliceSeconds) break;
    // spent is below the slice's limit here, so the unsigned difference cannot wrap. If each call
    // uses its full allowance, 78 chunks of 256 make 19,968 positions and the last call asks for
    // just 32.
    search.advance(std::min(CreatorSearch::kChunk, CreatorSearch::kSlicePositions - spent));
  }
  return search.done();
}

std::string positionsText(const figures::PathSearch& search) {
  return std::to_string(search.positions());
}

// The verdict of a solve: the solver's own messages, or the cut-off one in the author's language.
void showSolveVerdict(const figures::PathSearch& search) {
  Dialogs& d = rt().dialogs();
  // The cut-off is tested first because a search that gave up may already hold some solutions, and
  // a plain "POSSIBLE" would pass them off as the complete answer.
  if (search.cutOff()) {
    if (search.results().empty())
      d.message(creatorText(CreatorText::CutOffNone, {positionsText(search)}));
    else
      d.message(creatorText(CreatorText::CutOffFound,
                            {positionsText(search), figures::resultsToText(search.results())}));
  } else if (search.results().empty()) {
    d.message("IMPOSSIBLE");
  } else {
    d.message("POSSIBLE: " + figures::resultsToText(search.results()));
  }
}

// The end of an export's search: "IMPOSSIBLE" when there is no solution, the cut-off message
// when the search gave up; either way the figure goes out, with an empty fix.
std::string endExport(figures::ExportRecord record, const figures::PathSearch& search) {
  Dialogs& d = rt().dialogs();
  if (search.cutOff())
    d.message(creatorText(CreatorText::CutOffExport, {positionsText(search)}));
  else if (search.results().empty())
    d.message("IMPOSSIBLE");
  return finishCreatorExport(std::move(record),
                             search.results().empty() ? figures::Sequence{} : search.results().front());
}

// onCreate picks the title from purpose, so it relies on init having filled the fields before it
// runs.
template <class Init>
void openPanel(Init&& init) {
  Runtime& r = rt();
  r.create<CreatorSearch>(r.roomWidth() / 2.0, r.roomHeight() / 2.0, Popup::kDepth, std::forward<Init>(init));
}

}  // namespace

bool creatorSearching() {
  return rt().count<CreatorSearch>() > 0;
}

void startCreatorSolve(figures::EdgeList edges) {
  auto search = std::make_unique<figures::PathSearch>(edges, false, false, limits());
  if (runSlice(*search)) {
    showSolveVerdict(*search);
    return;
  }
  openPanel([&](CreatorSearch& s) {
    s.purpose = CreatorSearch::Purpose::Solve;
    s.search = std::move(search);
  });
}

std::string startCreatorExport(figures::ExportRecord record, figures::EdgeList edges) {
  auto search = std::make_unique<figures::PathSearch>(edges, true, false, limits());
  // The text comes back only on this path; once a panel takes over, its onStep drops the result of
  // endExport.
  if (runSlice(*search)) return endExport(std::move(record), *search);
  openPanel([&](CreatorSearch& s) {
    s.purpose = CreatorSearch::Purpose::Export;
    s.search = std::move(search);
    s.record = std::move(record);
  });
  return "";
}

void CreatorSearch::onCreate() {
  Popup::onCreate();
  frameYscale = kFrameYscale;
  text = creatorText(purpose == Purpose::Solve ? CreatorText::Solving : CreatorText::Exporting);
  text_button = creatorText(CreatorText::Stop);
}

void CreatorSearch::onStep() {
  if (closed() || !alive() || !search) return;
  Runtime& r = runtime();
  // The guard holds back the button alone; Esc works regardless.
  const bool onButton = !guarded() && r.input().leftPressed &&
                        std::hypot(r.mouseX() - buttonX(), r.mouseY() - buttonY()) < kButtonReach;
  // Stopping is checked before the next slice, so a stop wins over a verdict that the same step
  // would have reached.
  if (r.keyPressed(kKeyEscape) || onButton) {
    if (onButton) Sound_Adapter_play(kSoundClick);
    close();
    return;
  }
  if (!runSlice(*search)) return;
  if (purpose == Purpose::Solve)
    showSolveVerdict(*search);
  else
    endExport(std::move(record), *search);
  // A finished search leaves by destroy(), while close() is kept for stops, which onClose logs as
  // such.
  destroy();
}

void CreatorSearch::onClose() {
  runtime().log(std::string(purpose == Purpose::Solve ? "Solve" : "Export") + " stopped after " +
                std::to_string(search ? search->positions() : 0) + " positions");
}

void CreatorSearch::onDraw() {
  Popup::onDraw();
  if (!search) return;
  Graphics& g = runtime().graphics();
  const int starts = search->startCount();
  // Counts from 1 for display. With 4 starts all done, the clamp shows 4 instead of 5.
  const int start = std::min(search->startsDone() + 1, starts);
  g.setAlpha(1);
  g.setColor(colors_basic::black);
  g.text(x, y - 50,
         creatorText(CreatorText::Progress,
                     {std::to_string(start), std::to_string(starts), positionsText(*search)}),
         Font::Font_30, HAlign::Center, VAlign::Middle);
  // How much of the bound is used up.
  const double share =
      std::min(1.0, static_cast<double>(search->positions()) / static_cast<double>(kMaxPositions));
  const double left = x - kBarWidth / 2, top = y + 20;
  g.setColor(colors().gray);
  g.rectangle(left, top, left + kBarWidth, top + kBarHeight, false);
  // Drawn over the gray track: 750,000 of 3,000,000 positions give a share of 0.25, so 150 of the
  // 600 pixels.
  g.setColor(color);
  g.rectangle(left, top, left + kBarWidth * share, top + kBarHeight, false);
}
