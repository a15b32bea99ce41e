#pragma once
#include <string>
#include <vector>

#include "figures/figure_record.h"
#include "platform/core/entity.h"

// A figure the game screen plays that is no level of the order: given by its text on the
// command line or in a link, or test-played from the figure creator. Playing it records
// nothing (no progress, no cloud write, no analytics); its popup and the back button lead to
// `backTo`. It outlives the screens on the way to the game screen and ends when another screen
// starts after it.
class CustomFigure : public Entity {
 public:
  std::string_view kind() const override { return "CustomFigure"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onRoomStart() override;

  figures::FigureRecord record;  // read by readCustomFigure: readable, with a fix that draws it
  std::string backTo = "Room_Menu";
  bool played = false;  // the game screen has started with it
};

// The custom figure to play or being played, or none: the game screen plays a level.
CustomFigure* customFigure();

// Makes `record` the figure the game screen plays next, in place of any other; the caller
// goes to the game screen (or the start screen does).
CustomFigure* playCustomFigure(figures::FigureRecord record, std::string backTo);

// The stored solution of what the game screen plays: the custom figure's, or that of the
// level `level` (empty when there is none).
std::vector<int> playedSolution();
