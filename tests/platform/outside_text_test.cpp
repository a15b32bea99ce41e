/*
 * Runs foreign text through the functions that make it fit to print, and compares the results byte
 * for byte. Broken UTF-8 must come out as replacement characters, JSON must be written without an
 * exception, and shown text must stay on one line within its limit. The last test puts texts
 * through the number parsers with fixed bounds.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/numbers.h"
#include "platform/core/outside_text.h"
#include "platform/headless/script_line.h"

// There is one replacement for each bad byte, not one for each broken sequence: the two bytes of a
// cut-off character give two.
TEST(OutsideText, InvalidUtf8IsReplacedAndValidTextKept) {
  const std::string r = "\xef\xbf\xbd";
  struct Case {
    // Some literals are split because a hex escape swallows the hex digits after it: a "b" right
    // behind \xff would become part of the escape.
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"Zo\xc3\xab \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xf0\x9f\x98\x80",
       "Zo\xc3\xab \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xf0\x9f\x98\x80"},
      {"a\xff"
       "b",
       "a" + r + "b"},
      {"\x80", r},                          // a lone continuation byte
      {"\xc0\x80", r + r},                  // an overlong NUL
      {"\xe0\x80\xaf", r + r + r},          // an overlong slash
      {"\xed\xa0\x80", r + r + r},          // a surrogate
      {"\xf4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {"\xe2\x82", r + r},                  // cut off at the end
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
  };
  for (const auto& c : cases) EXPECT_EQ(validUtf8(c.in), c.out) << c.in;
}

TEST(OutsideText, JsonTextNeverThrows) {
  // By default the library's own dump() throws on invalid UTF-8. Here it sits in a key, in a value
  // and inside a nested array.
  nlohmann::json j = {{"name\xff", "caf\xe9"}, {"list", {"\xc0", 1}}};
  std::string text;
  ASSERT_NO_THROW(text = jsonText(j));
  // Parsing back shows that the output is well-formed, since the parser refuses invalid UTF-8.
  auto back = nlohmann::json::parse(text);
  EXPECT_EQ(back["name\xef\xbf\xbd"], "caf\xef\xbf\xbd");
  // The ordered variant keeps "z" before "a", where the plain one would sort them.
  nlohmann::ordered_json o;
  o["z"] = std::string("\xff\xfe");
  o["a"] = 1;
  EXPECT_EQ(jsonText(o), "{\"z\":\"\xef\xbf\xbd\xef\xbf\xbd\",\"a\":1}");
}

static std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

TEST(OutsideText, ShownTextIsOneShortLine) {
  EXPECT_EQ(shownText("ok", 200), "ok");
  EXPECT_EQ(shownText("a\nb\v\x7f", 200), "a\\x0ab\\x0b\\x7f");
  // The C1 controls and the Unicode line and paragraph separators break lines too.
  EXPECT_EQ(shownText("a\xc2\x85"
                      "b\xe2\x80\xa8"
                      "c\xe2\x80\xa9",
                      200),
            "a\\u0085b\\u2028c\\u2029");
  // The limit holds for what is shown: the cut mark and every escape at its full length.
  EXPECT_EQ(shownText(std::string(1000, 'x'), 5), "xx...");
  EXPECT_EQ(shownText("xxxxx", 5), "xxxxx");
  // Four characters go in, but the newline is shown as four, which makes seven. Two x's and the
  // three dots fill the limit of 5.
  EXPECT_EQ(shownText("xxx\n", 5), "xx...");
  // The dots leave 197 characters. 49 escapes of four take 196, and a 50th would not fit whole, so
  // the result has 199.
  EXPECT_EQ(shownText(std::string(5000, '\n'), 200), repeated("\\x0a", 49) + "...");
  // Characters, not bytes: a cut never splits a letter.
  EXPECT_EQ(shownText("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 5), "\xc3\xa9\xc3\xa9...");
  // Unlike in shownText, the dots do not count here: a limit of 1 keeps one letter and still adds
  // them.
  EXPECT_EQ(cutToCharacters("\xc3\xa9\xc3\xa9\xc3\xa9", 3), "\xc3\xa9\xc3\xa9\xc3\xa9");
  EXPECT_EQ(cutToCharacters("\xc3\xa9\xc3\xa9\xc3\xa9", 1), "\xc3\xa9...");
}

TEST(ScriptNumbers, WholeTextInBoundsOnly) {
  struct Case {
    const char* text;
    std::optional<long long> value;
  } cases[] = {
      {"0", 0},
      {"17", 17},
      {"-5", -5},
      {"10000000", 10000000},
      {"10000001", std::nullopt},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"+1", std::nullopt},
      {"1e3", std::nullopt},
      {"2.5", std::nullopt},
      {"0x10", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"-11", std::nullopt},
  };
  // Both bounds are inclusive: 10000000 is read and 10000001 is not.
  for (const auto& c : cases) EXPECT_EQ(parseWholeNumber(c.text, -10, 10'000'000), c.value) << c.text;

  struct Real {
    const char* text;
    std::optional<double> value;
  } reals[] = {
      {"1.5", 1.5},
      {"-1e6", -1e6},
      {"1e6", 1e6},
      {"1000000.5", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"1e308", std::nullopt},
      {"1e999", std::nullopt},
      {"", std::nullopt},
      {"1,5", std::nullopt},
      {"0x1p3", std::nullopt},
  };
  // "1e308" is finite and fails on the bound alone, while "1e999" is already too large for a
  // double.
  for (const auto& c : reals) EXPECT_EQ(parseFiniteNumber(c.text, -1e6, 1e6), c.value) << c.text;
}
