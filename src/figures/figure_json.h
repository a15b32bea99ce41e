#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace figures {

// Reads JSON text as figures carry it: standard JSON, plus numbers with leading zeros
// (0520, -0500, 0000 read as 520, -500, 0), which decoded figure text is full of.
// Text that is not JSON gives no value; nothing throws.
std::optional<nlohmann::json> readFigureJson(std::string_view text);

// The writer form that the export's text reduction expects: "{ " and " }" around members
// separated by ", ", the same with square brackets for lists, a key as "\"key\": value",
// whole numbers with ".0", other numbers as the shortest plain decimal that reads back the
// same (never an exponent), true and false. Objects list their members in a fixed order:
// nodes, edges, fix, X, Y, p1, p2, stepsStart, diode, then numeric keys by value, then the
// rest by name. Readers do not depend on that order.
std::string writeFigureJson(const nlohmann::json& value);

// One number in the writer form: 1.0, 0.5, 0.052, -0.25, 1.25, 100.0.
std::string writeFigureNumber(double value);

}  // namespace figures
