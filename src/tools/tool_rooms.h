#pragma once

class Runtime;

// The authoring screens, Room_Creator and Room_Creator_Order, and on desktop builds the
// screenshot key, which stands on every screen from the first one on.
void registerToolRooms(Runtime& runtime);
