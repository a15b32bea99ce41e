/*
 * Registers two rooms, each of which creates its controller when it is built, and a room start
 * hook that supplies the screenshot entity.
 */
#include "tools/tool_rooms.h"

#include "platform/core/runtime.h"
#include "tools/creator.h"
#include "tools/creator_order.h"
#include "tools/screenshot.h"

void registerToolRooms(Runtime& runtime) {
  runtime.addRoom({"Room_Creator", 1080, 1920, [](Runtime& r) { r.create<Creator_Controller>(0, 0, 1); },
                   colors_basic::white});
  runtime.addRoom({"Room_Creator_Order", 1080, 1920,
                   [](Runtime& r) { r.create<Creator_Order_Controller>(0, 0, 0); }, colors_basic::white});
  // The entity persists across rooms, so without the count check each room start would add another
  // and one key press would save several files. The hook holds the runtime by reference.
  runtime.addRoomStartHook([&runtime] {
    if (runtime.info().isDesktop() && runtime.count<Screenshot>() == 0) runtime.create<Screenshot>(0, 0, 0);
  });
}
