// The one number parser: the whole text or nothing, within bounds, the same in every locale.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/numbers.h"

namespace {
// The two ends of long long, used as bounds where a row is about digits or conversions that
// overflow the type and not about a narrower limit.
constexpr long long kMin = std::numeric_limits<long long>::min();
constexpr long long kMax = std::numeric_limits<long long>::max();
}  // namespace

// A refusal of whatever kind gives nullopt, so the result does not say whether the text was
// malformed or out of range. Both bounds are inclusive: with 0 to 10, "10" passes and "11" does
// not.
TEST(Numbers, WholeNumbers) {
  struct Case {
    // A std::string and not a C string, so that the row with a NUL inside keeps both its
    // characters. As a C string it would end at the NUL and read as a valid 1.
    std::string text;
    long long min, max;
    std::optional<long long> value;
  } cases[] = {
      {"0", 0, 10, 0},
      {"10", 0, 10, 10},
      {"-10", -10, 10, -10},
      {"007", 0, 10, 7},  // leading zeros are still the number
      {"-0", 0, 10, 0},
      {"11", 0, 10, std::nullopt},     // above the bound
      {"-11", -10, 10, std::nullopt},  // below it
      {"", 0, 10, std::nullopt},
      {"-", 0, 10, std::nullopt},
      {"+1", 0, 10, std::nullopt},
      {" 1", 0, 10, std::nullopt},
      {"1 ", 0, 10, std::nullopt},
      {"1\n", 0, 10, std::nullopt},
      {"1x", 0, 10, std::nullopt},
      {"1.0", 0, 10, std::nullopt},
      {"1e1", 0, 100, std::nullopt},
      {"0x1", 0, 10, std::nullopt},
      {"--1", -10, 10, std::nullopt},
      {std::string("1\0", 2), 0, 10, std::nullopt},
      {"9223372036854775807", kMin, kMax, kMax},
      {"-9223372036854775808", kMin, kMax, kMin},
      {"9223372036854775808", kMin, kMax, std::nullopt},  // overflow, never wrapped
      {"-9223372036854775809", kMin, kMax, std::nullopt},
      {"99999999999999999999999999999", kMin, kMax, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseWholeNumber(c.text, c.min, c.max), c.value) << '"' << c.text << '"';
}

// A digit is needed on at least one side of the point, so "2." and ".5" read while "." does not,
// and an exponent needs digits of its own. The row of 401 ones is about 1.1e400, too large for a
// double.
TEST(Numbers, DecimalNumbers) {
  struct Case {
    std::string text;
    std::optional<double> value;
  } cases[] = {
      {"0", 0},
      {"12", 12},
      {"-2.5", -2.5},
      {"2.", 2},
      {".5", 0.5},
      {"-.5", -0.5},
      {"1e3", 1000},
      {"1E-3", 0.001},
      {"2.5e+2", 250},
      {"1e6", 1e6},
      {"1000000.5", std::nullopt},  // above the bound
      {"-1e7", std::nullopt},       // below it
      {"", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"e3", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.5x", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
      {"1'000", std::nullopt},
      {"0x1p3", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"1e999", std::nullopt},  // overflows to infinity: not finite
      {std::string(401, '1'), std::nullopt},
  };
  // The doubles are compared exactly: "1E-3" must give the very value of the literal 0.001.
  for (const auto& c : cases)
    EXPECT_EQ(parseFiniteNumber(c.text, -1e6, 1e6), c.value) << '"' << c.text << '"';
  // Close to the largest double, about 1.8e308, but still finite and equal to the upper bound, so
  // it is accepted.
  EXPECT_EQ(parseFiniteNumber("1e308", -1e308, 1e308), 1e308);
  EXPECT_EQ(parseFiniteNumber("1e-400", -1, 1), 0.0);  // underflow reads as zero, as C does
}

// Only blanks around the number and a single leading plus are forgiven. "+-4" fails because no
// second sign may follow the plus, "1 2" because the blank is inside.
TEST(Numbers, TypedNumbersAllowBlanksAndAPlus) {
  struct Case {
    const char* text;
    // An empty {} in a row makes this nullopt, not 0: blanks alone are no number.
    std::optional<double> value;
  } cases[] = {
      {"12", 12},  {" -3.5 ", -3.5}, {"\t4\r\n", 4}, {"+4", 4},     {"+.5", 0.5},
      {"", {}},    {"   ", {}},      {"+", {}},      {"++4", {}},   {"+-4", {}},
      {"1 2", {}}, {"12abc", {}},    {"1,5", {}},    {"1e999", {}}, {"-inf", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTypedNumber(c.text), c.value) << '"' << c.text << '"';
}

// A locale that writes decimals with a comma must not change what is read.
TEST(Numbers, TheLocaleChangesNothing) {
  // A null name only asks for the current locale. The answer is copied because a later setlocale
  // call may overwrite its buffer.
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  const std::locale before;
  bool changed = false;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"}) {
    if (std::setlocale(LC_ALL, name)) {
      // C++ keeps a global locale of its own. Its constructor throws for a name it does not know,
      // and the C locale set above then still stands.
      try {
        std::locale::global(std::locale(name));
      } catch (const std::runtime_error&) {
      }
      changed = true;
      break;
    }
  }
  EXPECT_EQ(parseFiniteNumber("2.5", 0, 10), 2.5);
  EXPECT_EQ(parseFiniteNumber("2,5", 0, 10), std::nullopt);
  EXPECT_EQ(parseTypedNumber(" 1234.5 "), 1234.5);
  EXPECT_EQ(parseWholeNumber("1234", 0, 10000), 1234);
  // Both locales belong to the whole process, so later tests would inherit them. The C++ one goes
  // back first, since setting a named one also sets the C locale; setlocale then has the last
  // word.
  std::locale::global(before);
  std::setlocale(LC_ALL, cBefore.c_str());
  // The skip returns from the test, so it must come after the locales are restored.
  if (!changed) GTEST_SKIP() << "no other locale here to try";
}

// Whether a number is whole depends on its value and not on how JSON stores it: 12.0 gives 12,
// while 12.5 gives only a real.
TEST(Numbers, JsonNumbers) {
  using json = nlohmann::json;
  struct Case {
    json value;
    std::optional<long long> whole;
    std::optional<double> real;
  } cases[] = {
      {json(12), 12, 12},
      {json(12.0), 12, 12},
      {json(-3), -3, -3},
      {json(12.5), std::nullopt, 12.5},
      {json(101), std::nullopt, std::nullopt},
      {json(-101.0), std::nullopt, std::nullopt},
      {json(0u), 0, 0},
      {json("12"), std::nullopt, std::nullopt},  // a text is no number
      {json(true), std::nullopt, std::nullopt},
      {json(nullptr), std::nullopt, std::nullopt},
      {json::array({1}), std::nullopt, std::nullopt},
      {json(std::numeric_limits<double>::infinity()), std::nullopt, std::nullopt},
      {json(std::numeric_limits<double>::quiet_NaN()), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // dump() writes infinity and NaN as null, so a failure in those rows names null.
    EXPECT_EQ(jsonWholeNumber(c.value, -100, 100), c.whole) << c.value.dump();
    EXPECT_EQ(jsonFiniteNumber(c.value, -100, 100), c.real) << c.value.dump();
  }
  // Values beyond long long: no whole value, and no wrap from an unsigned one.
  EXPECT_EQ(jsonWholeNumber(json(18446744073709551615ull), kMin, kMax), std::nullopt);
  EXPECT_EQ(jsonWholeNumber(json(9223372036854775807ull), kMin, kMax), kMax);
  // This double is 2^63, one past kMax. Turned into a double, kMax rounds up to the same value, so
  // a plain comparison with it would let this through.
  EXPECT_EQ(jsonWholeNumber(json(9223372036854775808.0), kMin, kMax), std::nullopt);
  // -2^63 is exact as a double and equals kMin, so it is in range.
  EXPECT_EQ(jsonWholeNumber(json(-9223372036854775808.0), kMin, kMax), kMin);
  EXPECT_EQ(jsonWholeNumber(json(1e300), kMin, kMax), std::nullopt);
  EXPECT_EQ(jsonWholeNumber(json(5u), 6, 10), std::nullopt);
  // Had -1 been converted to unsigned for the comparison, it would be 18446744073709551615 and 5
  // would look smaller.
  EXPECT_EQ(jsonWholeNumber(json(5u), -10, -1), std::nullopt);
}
