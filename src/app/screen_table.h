#pragma once
#include <string>

class Runtime;

// Every screen of the game, in order; the game begins at the first.
void registerScreens(Runtime& runtime);
inline const std::string kFirstScreen = "Room_Start";
