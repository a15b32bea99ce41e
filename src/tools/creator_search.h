#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "figures/figure_export.h"
#include "figures/solver.h"
#include "screens/popup.h"

// The creator's solves (Space) and the solve of its export (S) run a slice of each frame, so
// the screen never stands still for long. A search that is over within its first slice shows
// nothing of this; a longer one shows this panel with how far it got, and Esc or the panel's
// button stops it (a stopped export leaves the clipboard as it was). Editing waits until the
// search is over, so its answer is the figure on the screen.
class CreatorSearch : public Popup {
 public:
  enum class Purpose { Solve, Export };

  // One slice: at most kSliceSeconds by the runtime's clock, and never more than
  // kSlicePositions positions (for a clock that stands still within a frame).
  static constexpr double kSliceSeconds = 0.010;
  static constexpr std::uint64_t kSlicePositions = 20'000;
  static constexpr std::uint64_t kChunk = 256;  // positions between looks at the clock
  // The creator's bound: longer than a plain solve's, as nothing freezes meanwhile, and as far
  // as 4 Mi slots of dead ends go (some 34 MB; twice that for a figure of very many pairs).
  static constexpr std::uint64_t kMaxPositions = 3'000'000;

  std::string_view kind() const override { return "CreatorSearch"; }
  void onCreate() override;
  // Esc or the button stops the search; else one more slice, and the verdict once it is over.
  void onStep() override;
  // The popup's frame, title and button, then the start being searched, the positions tried
  // and a bar that fills up towards the bound.
  void onDraw() override;

  Purpose purpose = Purpose::Solve;
  std::unique_ptr<figures::PathSearch> search;
  figures::ExportRecord record;  // export: the figure as it was when the export began

 protected:
  void onClose() override;
};

// True while a search of the creator runs.
bool creatorSearching();

// Space: all solutions of the editor's figure, with the solver's log lines and its verdict
// ("POSSIBLE: …", "IMPOSSIBLE", or the cut-off message with the solutions found before).
void startCreatorSolve(figures::EdgeList edges);

// S: the first solution of `edges` becomes the record's fix, then the record goes to the
// clipboard. Returns the text when that happened at once, "" while the search goes on.
std::string startCreatorExport(figures::ExportRecord record, figures::EdgeList edges);

// The export's end: the record with `fix` as compact figure text on the clipboard, in the log
// and "Saved in clipboard". Returns the text.
std::string finishCreatorExport(figures::ExportRecord record, figures::Sequence fix);
