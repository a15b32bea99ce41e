#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace figures {

// Compact figure text: the quoted JSON text of a figure with defaults dropped, coordinates in
// fixed point, spaces removed and the fragments every figure repeats replaced by single code
// characters. The clipboard form keeps the enclosing pair of double quotes; the table form,
// which the figure table holds, does not.

// The code characters, chosen once for encoder and decoder alike. Each is printable ASCII
// punctuation that nothing else in a reduced text can contain.
namespace code {
inline constexpr char kX = '#';           // \"X\":
inline constexpr char kY = '%';           // \"Y\":
inline constexpr char kStepsStart = '^';  // \"stepsStart\":
inline constexpr char kFix = '_';         // \"fix\":
inline constexpr char kDiode = '=';       // \"diode\":
inline constexpr char kNodes = '(';       // \"nodes\":
inline constexpr char kEdges = ')';       // \"edges\":
inline constexpr char kP1 = '+';          // \"p1\":
inline constexpr char kP2 = '/';          // \"p2\":
inline constexpr char kQuote = '@';       // any other escaped quote (around node keys)
inline constexpr char kSeam = '~';        // },{ between two edge objects
}  // namespace code

// Drops what readers restore by default: diode when false, stepsStart when 1, on every edge;
// and the root members name and color. Changes the record in place and returns it.
nlohmann::json& data_reduction_struct(nlohmann::json& record);

// Quoted text of an export record (writer form) to compact figure text in clipboard form:
// whole numbers lose ".0", fractions are cut (not rounded) to four decimals, then encoded.
std::string data_reduction_text(std::string_view quoted);

// Fixed-point rewriting and the code characters, applied by data_reduction_text.
std::string Data_Encode(std::string_view text);

// Compact figure text, either form, back to JSON text: plain for the table form, wrapped in
// one pair of double quotes for the clipboard form.
std::string Data_Decode(std::string_view compact);

// Every double quote escaped with a backslash, then a double quote before and after.
std::string TextToString(std::string_view text);

// The text less its first and last character and less every backslash; one character or
// none gives the empty text. Not a general unescaping.
std::string StringToText(std::string_view text);

}  // namespace figures
