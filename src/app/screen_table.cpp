#include "app/screen_table.h"

#include "app/figures_bridge.h"
#include "platform/runtime.h"
#include "screens/start.h"

void registerScreens(Runtime& runtime) {
  installFiguresDiagnostics();
  runtime.addRoom({"Room_Start", 1080, 1920, [](Runtime& r) { r.create<Start_GoToNext>(0, 0, 0); },
                   Color{255, 255, 255}});
  runtime.addRoom({"Room_Menu", 1080, 1920, [](Runtime&) {}, Color{255, 255, 255}});
}
