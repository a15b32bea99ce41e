#include "app/screen_table.h"

#include "app/figures_bridge.h"
#include "platform/runtime.h"
#include "presentation/view_scaler.h"
#include "records/sessions_count.h"
#include "screens/start.h"
#include "text/translator.h"
#include "tools/tool_rooms.h"

void registerScreens(Runtime& runtime) {
  installFiguresDiagnostics();
  Translator_install(runtime);
  ViewScaler_install(runtime);
  runtime.addRoom({"Room_Start", 1080, 1920,
                   [](Runtime& r) {
                     r.create<Start_GoToNext>(0, 0, 0);
                     // Each start of the game counts once, here where every launch passes.
                     r.create<SessionsCount>(0, 0, 0);
                   },
                   Color{255, 255, 255}});
  runtime.addRoom({"Room_Menu", 1080, 1920, [](Runtime&) {}, Color{255, 255, 255}});
  registerToolRooms(runtime);
}
