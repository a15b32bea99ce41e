#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the creator says while a long solve or export runs, in the 16 languages of the game.
// A text may hold {0}, {1}, … for the values creatorText fills in.
enum class CreatorText {
  Solving,       // the panel's title during a solve
  Exporting,     // during an export
  Progress,      // {0} the start being searched, {1} the starts in all, {2} positions tried
  Stop,          // the panel's button
  CutOffFound,   // {0} positions, {1} the solutions so far
  CutOffNone,    // {0} positions
  CutOffExport,  // {0} positions; the figure went out without a solution
};

inline constexpr CreatorText kCreatorTexts[] = {
    CreatorText::Solving,     CreatorText::Exporting,  CreatorText::Progress,     CreatorText::Stop,
    CreatorText::CutOffFound, CreatorText::CutOffNone, CreatorText::CutOffExport,
};

// The text in the given language (English when the table lacks the language), {n} replaced
// by values[n].
std::string creatorTextIn(std::string_view language, CreatorText text,
                          const std::vector<std::string>& values = {});
// The same in the current language.
std::string creatorText(CreatorText text, const std::vector<std::string>& values = {});
