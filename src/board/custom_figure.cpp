/*
 * Keeps the figure to be played in a persistent entity, so that it survives the room changes on
 * the way to Room_Game. The lookups prefer that entity over the current level.
 */
#include "board/custom_figure.h"

#include <nlohmann/json.hpp>

#include "figures/figure_table.h"
#include "platform/core/runtime.h"

void CustomFigure::onCreate() {
  persistent = true;
}

void CustomFigure::onRoomStart() {
  // Rooms that start before Room_Game leave the figure alone because played is still false; the
  // first other room after it destroys the figure.
  if (runtime().roomName() == "Room_Game")
    played = true;
  else if (played)
    destroy();
}

void CustomFigure::dumpFields(nlohmann::ordered_json& out) const {
  out["nodes"] = record.nodes.size();
  out["fix"] = record.fix;
  out["backTo"] = backTo;
  out["played"] = played;
}

CustomFigure* customFigure() {
  return rt().first<CustomFigure>();
}

CustomFigure* playCustomFigure(figures::FigureRecord record, std::string backTo) {
  Runtime& r = rt();
  r.destroyAll<CustomFigure>();
  return r.create<CustomFigure>(0, 0, 0, [&](CustomFigure& c) {
    c.record = std::move(record);
    c.backTo = std::move(backTo);
  });
}

std::vector<int> playedSolution() {
  if (const CustomFigure* c = customFigure()) return c->record.fix;
  // Levels count from 1 and the order from 0, so level 1 reads index 0.
  const auto id = figures::Figures_Order_ByIndex(rt().game().level - 1);
  const auto record = id ? figures::Figures_Get(*id) : std::nullopt;
  return record ? record->fix : std::vector<int>{};
}
