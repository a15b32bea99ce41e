// What a long session keeps stays bounded: the lists kept for the dump, log.txt on disk, and a
// script line however long it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_table.h"
#include "platform/core/log_file.h"
#include "platform/core/recent_list.h"
#include "platform/core/sprite_table.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/script_line.h"
#include "temp_folder.h"

namespace {

using storage_test::readBytes;
using storage_test::TempFolder;
using storage_test::writeBytes;

TEST(RecentList, KeepsTheNewestAndCountsWhatWent) {
  RecentList<int> list(3);
  for (int i = 1; i <= 5; ++i) list.push(i);
  EXPECT_EQ(list.dropped(), 2u);
  EXPECT_EQ(list.take(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(list.dropped(), 0u) << "a take starts the count again";
  EXPECT_TRUE(list.take().empty());
  list.push(6);
  EXPECT_EQ(list.take(), std::vector<int>{6});

  RecentList<int> none(0);  // a host without a taker keeps nothing
  none.push(1);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.dropped(), 1u);
}

TEST(RecentList, LongEntriesAreHeldToABudgetOfBytes) {
  RecentList<std::string> list(100, 10, [](const std::string& s) { return s.size(); });
  for (const char* s : {"aaaa", "bbbb", "cccc"}) list.push(s);
  EXPECT_EQ(list.bytes(), 8u);
  EXPECT_EQ(list.dropped(), 1u);
  list.push(std::string(50, 'z'));  // bigger than the whole budget: kept alone, as the newest
  EXPECT_EQ(list.take(), std::vector<std::string>{std::string(50, 'z')});
  EXPECT_EQ(list.bytes(), 0u);
}

// Log lines that quote whole figures or bundles fill the dump's log by bytes before by count.
TEST(DumpLists, LongLogLinesAreKeptToAMebibyte) {
  HeadlessOptions o;
  o.draw = false;
  o.quietLog = true;
  HeadlessDriver d(o, registerScreens, kFirstScreen);
  d.frames(2);
  d.dump();
  for (int i = 0; i < 10; ++i) d.runtime().log(std::to_string(i) + std::string(300'000, 'x'));
  nlohmann::ordered_json dump = d.dump();
  ASSERT_EQ(dump["log"].size(), 3u);
  EXPECT_EQ(dump["log"].back().get<std::string>().substr(0, 2), "9x");
  EXPECT_EQ(dump["dropped"]["log"], 7);
}

TEST(RecentList, ReadersWithTheirOwnPlaceEachSeeEverythingKept) {
  RecentList<int> list(4);
  std::size_t first = 0, second = 0, lost = 0;
  for (int i = 1; i <= 3; ++i) list.push(i);
  EXPECT_EQ(list.since(first, &lost), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(lost, 0u);
  for (int i = 4; i <= 9; ++i) list.push(i);
  EXPECT_EQ(list.since(first, &lost), (std::vector<int>{6, 7, 8, 9}));
  EXPECT_EQ(lost, 2u) << "4 and 5 went before the first reader came back";
  EXPECT_EQ(list.since(second, &lost), (std::vector<int>{6, 7, 8, 9}));
  EXPECT_EQ(lost, 5u);
  EXPECT_TRUE(list.since(first).empty());
  EXPECT_EQ(list.pushed(), 9u);
}

// The dump holds the newest entries since the last dump and says how many went before it.
TEST(DumpLists, AreBoundedAndCountWhatWasDropped) {
  HeadlessOptions o;
  o.draw = false;
  o.quietLog = true;
  HeadlessDriver d(o, registerScreens, kFirstScreen);
  d.frames(2);
  d.dump();
  const std::size_t lines = Log::kRecentLines + 250;
  for (std::size_t i = 0; i < lines; ++i) d.runtime().log("line " + std::to_string(i));
  const std::size_t sounds = HeadlessAudio::kRecentCalls + 10;
  for (std::size_t i = 0; i < sounds; ++i) d.audio().play(2, 1, false);
  nlohmann::ordered_json dump = d.dump();
  ASSERT_EQ(dump["log"].size(), Log::kRecentLines);
  EXPECT_EQ(dump["log"].back(), "line " + std::to_string(lines - 1)) << "the newest are kept";
  EXPECT_EQ(dump["dropped"]["log"], 250);
  EXPECT_EQ(dump["sounds"].size(), HeadlessAudio::kRecentCalls);
  EXPECT_EQ(dump["dropped"]["sounds"], 10);
  dump = d.dump();
  EXPECT_EQ(dump["dropped"],
            (nlohmann::ordered_json{{"sounds", 0}, {"log", 0}, {"messages", 0}, {"sdk", 0}}));
}

std::uintmax_t sizeOf(const std::filesystem::path& p) {
  return std::filesystem::file_size(p);
}

// log.txt is cut back to its newest part whenever it would pass its limit, while the game runs,
// so it never holds more than FileLog::kMaxLogBytes and always ends with the latest line.
TEST(Logs, LogTxtIsCutBackWhileRunning) {
  TempFolder tmp;
  const auto path = tmp.path() / "log.txt";
  const std::string filler(1000, 'x');
  std::uintmax_t most = 0;
  {
    FileLog log(tmp.path(), /*quiet=*/true);
    for (int i = 0; i < 3000; ++i) {  // about 3 MB in all
      log.line(std::to_string(i) + " " + filler);
      if (i % 50 == 0) most = std::max(most, sizeOf(path));
    }
    log.line("the last line");
    most = std::max(most, sizeOf(path));
  }
  EXPECT_LE(most, FileLog::kMaxLogBytes);
  const std::string text = readBytes(path);
  EXPECT_EQ(text.rfind("(older lines cut", 0), 0u) << text.substr(0, 80);
  EXPECT_TRUE(text.size() >= 13 && text.compare(text.size() - 14, 14, "the last line\n") == 0);
  // Whole lines only after the mark: the second line starts with its number.
  const std::size_t second = text.find('\n') + 1;
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[second]))) << text.substr(second, 20);
}

TEST(Logs, AnOversizedLogIsCutAtStartAndAHugeLineToTheAllowance) {
  TempFolder tmp;
  const auto path = tmp.path() / "log.txt";
  writeBytes(path, std::string(3u << 20, 'o') + "\nthe old last line\n");
  {
    FileLog log(tmp.path(), /*quiet=*/true);
    EXPECT_LE(sizeOf(path), FileLog::kKeptLogBytes + 100);
    log.line(std::string(4u << 20, 'h'));  // one line bigger than the whole file may be
  }
  EXPECT_LE(sizeOf(path), FileLog::kMaxLogBytes);
  const std::string text = readBytes(path);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text[text.size() - 2], 'h');
}

// A screen that makes and frees images by the hundred each time it opens (the order editor's
// thumbnails) must leave the sprite table no bigger than what is live, with no id handed out
// twice and a freed id finding nothing.
TEST(SpriteTable, FreedSpritesTakeNoRoomAndTheirIdsStayUnused) {
  struct Entry {
    bool alive = false;
    std::string name;
    double w = 0, h = 0, originX = 0, originY = 0;
    int frames = 1;
  };
  SpriteTable<Entry> table;
  const SpriteId named = table.put(Entry{false, "Spr_Node", 10, 20, 5, 10, 2});
  std::vector<SpriteId> seen{named};
  for (int visit = 0; visit < 50; ++visit) {
    std::vector<SpriteId> made;
    for (int i = 0; i < 141; ++i) made.push_back(table.put(Entry{false, "", 100, 100, 50, 50, 1}));
    EXPECT_EQ(table.size(), 142u);
    for (SpriteId s : made) table.erase(s);
    seen.insert(seen.end(), made.begin(), made.end());
  }
  EXPECT_EQ(table.size(), 1u) << "only the named sprite is live";
  std::vector<SpriteId> sorted = seen;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "an id was handed out twice";
  EXPECT_EQ(table.find(seen.back()), nullptr);
  EXPECT_EQ(table.width(seen.back()), 0);

  // The named sprite is untouched by the churn; a replacement keeps its id, and once it is
  // freed its name is free and a new sprite of that name gets a new id.
  EXPECT_EQ(table.byName("Spr_Node"), named);
  EXPECT_EQ(table.frames(named), 2);
  bool replaced = false;
  EXPECT_EQ(table.put(Entry{false, "Spr_Node", 30, 30, 0, 0, 1}, &replaced), named);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(table.width(named), 30);
  table.erase(named);
  EXPECT_EQ(table.byName("Spr_Node"), 0);
  const SpriteId again = table.put(Entry{false, "Spr_Node", 10, 10, 0, 0, 1}, &replaced);
  EXPECT_FALSE(replaced);
  EXPECT_GT(again, sorted.back());
  EXPECT_EQ(table.size(), 1u);
}

TEST(ScriptLines, AreReadNoFurtherThanTheLimit) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<ScriptRead> reads;
  };
  const std::size_t limit = 8;
  const Case cases[] = {
      {"lines within the limit", "frames 1\nabc\n", {ScriptRead::Line, ScriptRead::Line, ScriptRead::End}},
      {"a last line without its end", "abc", {ScriptRead::Line, ScriptRead::End}},
      {"exactly the limit", "12345678\n", {ScriptRead::Line, ScriptRead::End}},
      {"one byte past it", "123456789\n", {ScriptRead::TooLong}},
      {"no line end at all", std::string(1000, '\0'), {ScriptRead::TooLong}},
      {"nothing", "", {ScriptRead::End}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.input);
    for (ScriptRead want : c.reads) {
      std::string line;
      const std::streampos before = in.tellg();
      EXPECT_EQ(readScriptLine(in, line, limit), want);
      EXPECT_LE(line.size(), limit);
      if (want == ScriptRead::TooLong) {
        // Read no further than the limit and one byte more.
        EXPECT_EQ(static_cast<std::size_t>(in.tellg() - before), limit + 1);
      }
    }
  }
}

}  // namespace
