#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Text that comes from outside (file names, script lines, dialog answers, SDK payloads, bundle
// members) may hold any bytes. JSON wants UTF-8, and nlohmann's writer throws on anything else;
// everything that puts such text into JSON goes through here, so no byte sequence can stop the
// game.

// The text with every byte that does not begin a well-formed UTF-8 sequence (stray
// continuation bytes, overlong forms, surrogates, code points past U+10FFFF, cut-off
// sequences) replaced by U+FFFD. Valid text comes back unchanged.
std::string validUtf8(std::string_view text);

// At most `limit` characters (code points) of valid UTF-8 text; "..." marks a cut.
std::string cutToCharacters(std::string_view text, std::size_t limit);

// For one-line messages that quote outside text: valid UTF-8, control characters shown as
// \xNN (and the C1 controls and the line and paragraph separators as \uNNNN), at most `limit`
// characters in all as shown, escapes at their full length and "..." marking a cut included.
std::string shownText(std::string_view text, std::size_t limit);

// The JSON text of a value on one line; invalid UTF-8 in any string or key is replaced, and
// it never throws.
std::string jsonText(const nlohmann::json& value);
std::string jsonText(const nlohmann::ordered_json& value);
