#pragma once
#include <string_view>

// True when no bracket or brace of the JSON text nests deeper than `limit`. Checked before
// parsing text from outside, so a hostile file cannot drive the parser into deep recursion.
bool jsonNestingWithin(std::string_view text, int limit);
