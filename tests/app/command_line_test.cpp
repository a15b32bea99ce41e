/*
 * Feeds parseCommandLine accepted and refused values, and checks that a refusal gives no line but
 * a short error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

// The largest accepted count is 10000000. 4294967297 is 2^32 + 1, which would pass as 1 if it were
// cut to 32 bits before the range check.
TEST(CommandLine, FramesAreBoundedWholeCounts) {
  struct Case {
    const char* value;
    int frames;  // 0: refused
  } cases[] = {
      {"1", 1},           {"10000000", 10000000},
      {"0", 0},           {"10000001", 0},
      {"99999999999", 0}, {"4294967297", 0},
      {"-1", 0},          {"1e3", 0},
      {"nan", 0},         {"", 0},
  };
  for (const auto& c : cases) {
    CommandLineResult r = parseCommandLine({"--frames", c.value});
    if (c.frames == 0) {
      EXPECT_FALSE(r.line.has_value()) << c.value;
      EXPECT_NE(r.error.find("--frames"), std::string::npos) << r.error;
    } else {
      ASSERT_TRUE(r.line.has_value()) << c.value << ": " << r.error;
      EXPECT_EQ(r.line->frames, c.frames);
    }
  }
}

TEST(CommandLine, MessagesQuoteAtMostTwoHundredCharacters) {
  // About a million digits, given as a value and as an option name.
  const std::string huge(1 << 20, '9');
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--frames", huge}, {"--seed", huge}, {"--window", huge}, {"--os", huge}, {"--" + huge}}) {
    CommandLineResult r = parseCommandLine(args);
    EXPECT_FALSE(r.line.has_value());
    // The limit of 300 leaves room for the message's own words around a quote of 200 characters.
    EXPECT_LT(r.error.size(), 300u) << r.error.substr(0, 300);
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}
