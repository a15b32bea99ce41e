/*
 * Turns the value of --figure into a figure record or a fault text: a plain value goes straight to
 * readCustomFigure, while one starting with @ names a file whose bytes are read first.
 */
#include "app/figure_argument.h"

#include <filesystem>
#include <fstream>

#include "platform/core/outside_text.h"
#include "platform/headless/script_line.h"

figures::CustomFigureRead figureArgument(const std::string& value) {
  if (!value.starts_with('@')) return figures::readCustomFigure(value);
  const std::string path = value.substr(1);
  std::error_code ec;
  std::ifstream in;
  // A folder opens on some systems and then reads as nothing: it holds no figure either.
  if (!path.empty() && !std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open() || !in) return {std::nullopt, "cannot read the file " + path, false};
  // One byte above the limit, so an oversized file still arrives too long instead of being cut to
  // a text that fits.
  std::string text(figures::kMaxFigureTextBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return {std::nullopt, "cannot read the file " + path, false};
  text.resize(static_cast<std::size_t>(in.gcount()));
  return figures::readCustomFigure(text);
}

std::string figureRefusal(const std::string& fault) {
  return "zerindel: --figure: " + shownText(fault, kScriptShownCharacters);
}
