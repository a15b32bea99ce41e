/*
 * Plays levels against memory and disk storage and checks the one number kept in the progress
 * file: how many levels are completed. A test puts the level just played into the runtime's game
 * state and calls Progress_DONE, which raises the stored count only when that level is exactly one
 * above it; Progress_get reads the count back. Both work on the current runtime's storage, so the
 * runtime must exist and the level must be set before the call. Files that are missing or damaged
 * count as 0.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>

#include "records/progress.h"
#include "records/record_files.h"
#include "records_world.h"

namespace {

struct DoneCase {
  std::optional<int> stored;  // none: no file yet
  int completed;              // the level just completed
  int expected;
  // Found by GoogleTest through argument-dependent lookup, so a failing case prints readable
  // values.
  friend void PrintTo(const DoneCase& c, std::ostream* os) {
    *os << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << ", completed " << c.completed;
  }
};

class ProgressDone : public ::testing::TestWithParam<DoneCase> {};

// The rule is completed == stored + 1, with no file as 0: 5 and 6 give 6, while 5 and 8 would skip
// levels and stay 5.
TEST_P(ProgressDone, AdvancesOnlyOnTheFirstLevelNotYetCompleted) {
  const DoneCase& c = GetParam();
  RecordsWorld w;
  if (c.stored) w.storage.saveMap(kProgressFile, {{"level", *c.stored}});
  w.runtime->game().level = c.completed;
  Progress_DONE();
  // Written even when the count does not change.
  ASSERT_TRUE(w.storage.exists(kProgressFile));
  EXPECT_EQ(w.map(kProgressFile)["level"], c.expected);
  EXPECT_EQ(Progress_get(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressDone,
                         ::testing::Values(DoneCase{std::nullopt, 1, 1},  // fresh: first level
                                           DoneCase{std::nullopt, 3, 0},  // fresh: a level ahead
                                           DoneCase{1, 1, 1},             // replaying level 1
                                           DoneCase{5, 6, 6},             // the next level
                                           DoneCase{5, 3, 5},             // an earlier level
                                           DoneCase{5, 5, 5},             // the last one again
                                           DoneCase{5, 8, 5}),            // further ahead
                         [](const ::testing::TestParamInfo<DoneCase>& info) {
                           // Yields names such as Stored5Completed6. GoogleTest needs them unique
                           // and made of letters, digits or underscores, so a missing file is
                           // spelled "None".
                           const DoneCase& c = info.param;
                           return "Stored" + (c.stored ? std::to_string(*c.stored) : std::string("None")) +
                                  "Completed" + std::to_string(c.completed);
                         });

TEST(Progress, FreshInstallationReadsZeroAndCountsUp) {
  RecordsWorld w;
  EXPECT_EQ(Progress_get(), 0);
  // Reading must not create the file; only completing a level does.
  EXPECT_FALSE(w.storage.exists(kProgressFile));
  for (int level = 1; level <= 3; ++level) {
    w.runtime->game().level = level;
    Progress_DONE();
  }
  EXPECT_EQ(Progress_get(), 3);
  w.runtime->game().level = 1;
  Progress_DONE();
  EXPECT_EQ(Progress_get(), 3);
  // A missing file is the normal first start, so it leaves no line in the log.
  EXPECT_TRUE(w.log.lines.empty());
}

TEST(Progress, KeepsOtherKeysOfTheMap) {
  RecordsWorld w;
  // 2.0 is a whole number in value, so level 3 counts as the next one.
  w.storage.saveMap(kProgressFile, {{"level", 2.0}, {"note", "kept"}});
  w.runtime->game().level = 3;
  Progress_DONE();
  EXPECT_EQ(w.map(kProgressFile), (nlohmann::json{{"level", 3}, {"note", "kept"}}));
}

// Whatever a bad file (or a bad cloud bundle) left behind reads as 0 and never blocks play.
TEST(Progress, DamagedCountsReadAsZeroAndAreRepaired) {
  // These maps are stored properly and pass the check; only the value is unfit: wrong type,
  // negative, with a fraction, beyond an int, or no "level" at all.
  const nlohmann::json bad[] = {
      {{"level", "seven"}}, {{"level", -1}},   {{"level", 2.5}}, {{"level", 1e300}},
      {{"level", nullptr}}, {{"level", true}}, {{"other", 4}},   {{"level", {1, 2}}},
  };
  for (const auto& map : bad) {
    SCOPED_TRACE(map.dump());
    RecordsWorld w;
    w.storage.saveMap(kProgressFile, map);
    EXPECT_EQ(Progress_get(), 0);
    EXPECT_TRUE(w.log.contains("progress.dat"));
    // With the count read as 0, level 1 is the next level, so completing it replaces the bad value
    // with 1.
    w.runtime->game().level = 1;
    Progress_DONE();
    EXPECT_EQ(w.map(kProgressFile)["level"], 1);
    EXPECT_EQ(Progress_get(), 1);
  }
}

TEST(Progress, CorruptBytesInMemoryReadAsAbsent) {
  RecordsWorld w;
  w.storage.files[kProgressFile] = "not a protected map";
  EXPECT_EQ(Progress_get(), 0);
  EXPECT_TRUE(w.log.contains("progress.dat failed its check"));
  EXPECT_TRUE(w.storage.files.count("progress.dat.corrupt"));
}

TEST(Progress, CorruptFileOnDiskReadsZeroAndPlayGoesOn) {
  namespace fs = std::filesystem;
  // Process id and counter together keep folders apart, both between test processes running side
  // by side and between repeats in one process.
  static std::atomic<int> counter{0};
  fs::path folder = fs::temp_directory_path() /
                    ("zerindel-records-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(folder);
  {
    MemoryLog log;
    FileStorage storage(folder, &log);
    Services s;
    s.storage = &storage;
    s.log = &log;
    Runtime r(s);

    r.game().level = 1;
    Progress_DONE();
    r.game().level = 2;
    Progress_DONE();
    // A count of 2 before the damage makes the later 0 a real change.
    ASSERT_EQ(Progress_get(), 2);

    // Flip one byte of the body: the checksum no longer matches.
    std::string bytes;
    {
      std::ifstream in(folder / kProgressFile, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(bytes.empty());
    // Changes a single bit and keeps the length, so only the checksum can notice it.
    bytes.back() ^= 0x01;
    {
      // The inner scope closes the stream, so the bytes are on disk before the next read.
      std::ofstream out(folder / kProgressFile, std::ios::binary | std::ios::trunc);
      out << bytes;
    }

    EXPECT_EQ(Progress_get(), 0);
    EXPECT_TRUE(log.contains("progress.dat failed its check"));
    EXPECT_TRUE(fs::exists(folder / "progress.dat.corrupt"));  // kept for a look, not deleted

    r.game().level = 1;
    Progress_DONE();
    EXPECT_EQ(Progress_get(), 1);
    // A second storage on the same folder proves the repaired count is in the file.
    auto reread = FileStorage(folder, nullptr).loadMap(kProgressFile);
    ASSERT_TRUE(reread);
    EXPECT_EQ((*reread)["level"], 1);
  }
  std::error_code ec;
  // The error code overload does not throw on a filesystem error, so failed cleanup cannot fail
  // the test.
  fs::remove_all(folder, ec);
}

}  // namespace
