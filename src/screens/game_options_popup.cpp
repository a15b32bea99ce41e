/*
 * Shows the stored options as three rows and switches them on a press. The popup edits its own
 * copies, taken in onCreate; each press stores the changed copy, then applyGameOptions reads the
 * options back and updates the edges and, if the contrast changed, the palette and what is
 * coloured from it. installGameOptions sets the contrast at each room start, so the palette state
 * follows the room as well as the option.
 */
#include "screens/game_options_popup.h"

#include <nlohmann/json.hpp>

#include "board/game_edge.h"
#include "presentation/palette.h"
#include "records/sound_switch.h"
#include "screens/buttons.h"
#include "screens/game_controller.h"
#include "text/translator.h"

namespace {

// In a room outside this list the contrast stays normal, even when high is stored.
bool playerRoom(const std::string& room) {
  return room == "Room_Start" || room == "Room_Menu" || room == "Room_Levels" || room == "Room_Game";
}

}  // namespace

void Game_Options_Popup::onCreate() {
  Popup::onCreate();
  text = Trans("game_options");
  text_button = Trans("close");
  options = GameOptions_get();
  sound = Sound_Adapter_get();
  directions_ = screenSprite("Spr_Directions");
  contrast_ = screenSprite("Spr_Contrast");
  sound_ = screenSprite("Spr_Sound");
}

void Game_Options_Popup::onStep() {
  Popup::onStep();
  if (!inputOpen()) return;
  Runtime& r = runtime();
  if (!r.input().leftPressed) return;
  const int row = rowAt(r.mouseX(), r.mouseY());
  if (row < 0) return;
  if (row == 0) {
    options.directions = !options.directions;
    GameOptions_set(options);
  } else if (row == 1) {
    options.contrastHigh = !options.contrastHigh;
    GameOptions_set(options);
  } else {
    sound = !sound;
    Sound_Adapter_set(sound);
  }
  // Must follow the store above, because it reads the saved options and not this popup's copy.
  applyGameOptions(r);
  // Played after the switch, so turning sound off is silent and turning it on is heard.
  Sound_Adapter_play(kSoundClick);
}

void Game_Options_Popup::onDraw() {
  Popup::onDraw();
  Graphics& g = runtime().graphics();
  drawRow(g, 0, directions_, 0, Trans("directions") + ": " + Trans(options.directions ? "on" : "off"));
  drawRow(g, 1, contrast_, 0, Trans("contrast") + ": " + Trans(options.contrastHigh ? "high" : "normal"));
  drawRow(g, 2, sound_, sound ? 1 : 0, Trans("sound") + ": " + Trans(sound ? "on" : "off"));
}

std::vector<FocusTarget> Game_Options_Popup::focusTargets() {
  std::vector<FocusTarget> out;
  // Rows come first, top to bottom, then the popup's own targets.
  for (int row = 0; row < kRows; ++row) out.push_back(rowTarget(row));
  for (FocusTarget& t : Popup::focusTargets()) out.push_back(t);
  return out;
}

void Game_Options_Popup::dumpFields(nlohmann::ordered_json& out) const {
  Popup::dumpFields(out);
  out["directions"] = options.directions;
  out["contrast"] = options.contrastHigh ? "high" : "normal";
  out["sound"] = sound;
}

void applyGameOptions(Runtime& r) {
  const GameOptions options = GameOptions_get();
  for (Game_Edge* e : r.each<Game_Edge>()) e->directions = options.directions;
  const bool contrast = playerRoom(r.roomName()) && options.contrastHigh;
  // A press on directions or sound ends here, as the edges are already updated and no colour has
  // changed.
  if (contrast == paletteState(r).contrastHigh) return;
  paletteState(r).contrastHigh = contrast;
  // The order matters: the flag is set, the palette chosen again, and only then do the controller
  // and the popups copy their colours from it.
  Figures_Color(paletteIndexInForce());
  if (Game_Controller* c = r.first<Game_Controller>()) c->recolor();
  for (Popup* p : r.each<Popup>()) p->color = colors().c1;
}

void installGameOptions(Runtime& r) {
  // The hook holds the runtime by reference and reads the stored options afresh at every room
  // start.
  r.addRoomStartHook(
      [&r] { paletteState(r).contrastHigh = playerRoom(r.roomName()) && GameOptions_get().contrastHigh; });
  r.addTrailingReport("options", [] {
    const GameOptions o = GameOptions_get();
    return nlohmann::ordered_json{{"directions", o.directions},
                                  {"contrast", o.contrastHigh ? "high" : "normal"}};
  });
}
