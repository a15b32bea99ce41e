#pragma once
#include <string>

#include "figures/custom_figure.h"

// The value of --figure: the figure text itself, or @FILE for a file holding it. A file is
// read no further than the largest text a figure may have, so that a huge or endless one
// (/dev/zero) is refused at once.
figures::CustomFigureRead figureArgument(const std::string& value);

// The line the game prints when the figure is refused (before it exits with code 2).
std::string figureRefusal(const std::string& fault);
