#include "app/screen_table.h"

#include "app/figures_bridge.h"
#include "board/hint_hand.h"
#include "platform/core/runtime.h"
#include "presentation/view_scaler.h"
#include "records/record_check.h"
#include "records/sessions_count.h"
#include "screens/game_controller.h"
#include "screens/game_options_popup.h"
#include "screens/key_focus.h"
#include "screens/levels_screen.h"
#include "screens/menu_screen.h"
#include "screens/start.h"
#include "services/lifecycle.h"
#include "services/service_entities.h"
#include "text/translator.h"
#include "tools/tool_rooms.h"

void registerScreens(Runtime& runtime) {
  installFiguresDiagnostics(runtime);
  setAsideDamagedRecords();
  installTranslator(runtime);
  installViewScaler(runtime);
  installGameOptions(runtime);
  installKeyFocus(runtime);
  // A reward can arrive after the player has left the level it was asked for; it then starts
  // nothing, rather than a hand over another screen's figure.
  setHintStarter(runtime, [] {
    if (rt().roomName() == "Room_Game")
      Game_PointThePath_Hand();
    else
      rt().log("hint: the reward came after the game screen was left; no hint");
  });
  const Color white{255, 255, 255};
  runtime.addRoom({"Room_Start", 1080, 1920,
                   [](Runtime& r) {
                     r.create<Start_GoToNext>(0, 0, 0);
                     // Each start of the game counts once, here where every launch passes.
                     r.create<SessionsCount>(0, 0, 0);
                     // The platform services, once, kept across screens for the SDKs' answers.
                     createServicesAtStart(r);
                     LifeCycle_GameCreated();
                   },
                   white});
  runtime.addRoom({"Room_Menu", 1080, 1920, startMenuRoom, white});
  runtime.addRoom({"Room_Levels", 1080, 1920, startLevelsRoom, white});
  runtime.addRoom({"Room_Game", 1080, 1920, startGameRoom, white});
  registerToolRooms(runtime);
  // The authoring screens' way back to the menu.
  runtime.addRoomStartHook([&runtime] {
    const std::string& room = runtime.roomName();
    if (room == "Room_Creator" || room == "Room_Creator_Order") placeGotoMenu(runtime);
  });
}
