/*
 * Checks how game data is kept, from the bytes of one encoded map up to whole folders, and how log
 * lines are written and remembered. A map is encoded with a header that lets decoding refuse
 * altered bytes; the storages build on that, reading a damaged record as absent and moving it to a
 * .corrupt name. Failures come back as false or an empty optional, so the tests look at return
 * values, folder contents and log lines together. Each storage test builds its own folder or
 * memory store and its own log, which keeps exact counts of files and lines meaningful.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/log_file.h"
#include "platform/core/storage_file.h"
#include "platform/core/storage_memory.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using storage_test::readBytes;
using storage_test::TempFolder;
using storage_test::writeBytes;

// Lists one level only, by bare name. The sort is needed because directory_iterator gives no fixed
// order and callers compare whole lists. This iterator form throws when the folder is missing, so
// the folder must exist first.
std::vector<std::string> folderEntries(const fs::path& p) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(p)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Mixes a number, a nested list, non-ASCII text and a bool so that a round trip covers each kind.
// The list {3, 2, 0} stays a JSON array, since braces become an object only when every element is
// a pair starting with a string.
const nlohmann::json kSample = {{"level", 17}, {"stars", {3, 2, 0}}, {"name", "Zoë"}, {"on", true}};

}  // namespace

TEST(ProtectedMap, RoundTripAndHeader) {
  std::string bytes = encodeProtectedMap(kSample);
  EXPECT_EQ(bytes.rfind("ZERINDEL-MAP 1 ", 0), 0u);
  std::string body = bytes.substr(bytes.find('\n') + 1);
  // The header line must end with the body's length in bytes: for a body of 40 bytes, a space, 40
  // and the newline.
  EXPECT_NE(bytes.find(" " + std::to_string(body.size()) + "\n"), std::string::npos);
  EXPECT_EQ(decodeProtectedMap(bytes), kSample);
  // An empty map must decode to a value. An empty optional compares unequal to any JSON value, so
  // this line would fail if "no entries" were reported as "no map".
  EXPECT_EQ(decodeProtectedMap(encodeProtectedMap(nlohmann::json::object())), nlohmann::json::object());
}

// The flips cover the header as well as the body. Bit 5 only changes the case of a letter, turning
// 'Z' (0x5A) into 'z' (0x7A), so the header has to be matched by exact case.
TEST(ProtectedMap, EverySingleBitFlipIsRejected) {
  const std::string good = encodeProtectedMap({{"a", 1}, {"b", "two"}});
  for (std::size_t i = 0; i < good.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      // Starts again from the good bytes each time; otherwise the flips would pile up and the test
      // would no longer be about a single bit.
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
      EXPECT_FALSE(decodeProtectedMap(bad).has_value()) << "byte " << i << " bit " << bit;
    }
}

TEST(ProtectedMap, HostileBytesNeverDecode) {
  std::vector<std::string> cases = {
      "",
      "\n",
      "ZERINDEL-MAP",
      "ZERINDEL-MAP 1 00000000 0\n",
      "ZERINDEL-MAP 2 00000000 2\n{}",
      "ZERINDEL-MAP 1 zzzzzzzz 2\n{}",
      "ZERINDEL-MAP 1 -0000000 2\n{}",
      "ZERINDEL-MAP 1 00000000 99999999999999999999999\n{}",
      "{\"level\": 3}",
      encodeProtectedMap(nlohmann::json::array({1, 2})),  // checks out, but not a map
      encodeProtectedMap(nlohmann::json(5)),
      encodeProtectedMap(kSample) + "x",  // trailing bytes
  };
  // Deep nesting with a correct checksum: refused before any parse could dig that deep.
  nlohmann::json deep = nlohmann::json::object();
  // Each pass wraps the previous value in one more object, so the result is 101 objects deep,
  // counting the empty one in the middle.
  for (int i = 0; i < 100; ++i) deep = nlohmann::json{{"k", deep}};
  cases.push_back(encodeProtectedMap(deep));

  // With a fixed seed, mt19937 yields the same sequence on every run, so a failing input comes
  // back when the test is repeated.
  std::mt19937 rng(7);
  for (int n = 0; n < 300; ++n) {
    std::string junk(rng() % 200, '\0');
    for (char& c : junk) c = static_cast<char>(rng());
    // One junk string in three gets the genuine start of a header, so that decoding goes past the
    // first words and meets the junk in the checksum and length fields.
    if (n % 3 == 0) junk = "ZERINDEL-MAP 1 " + junk;
    cases.push_back(junk);
  }
  for (const auto& c : cases) EXPECT_FALSE(decodeProtectedMap(c).has_value());
}

TEST(ProtectedMap, StringsThatAreNotUtf8StillSave) {
  nlohmann::json map = {{"text", std::string("ok\xff\xfe")}};
  // By default the JSON library throws when it dumps a string that is not UTF-8, so the encoder
  // has to handle such bytes itself. Only the key is checked afterwards, because the two bad bytes
  // cannot survive as they were.
  auto back = decodeProtectedMap(encodeProtectedMap(map));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->contains("text"));
}

TEST(FileStorage, MapRoundTripLeavesOnlyTheFile) {
  TempFolder tmp;
  MemoryLog log;
  FileStorage storage(tmp.path(), &log);
  ASSERT_TRUE(storage.saveMap("progress.dat", kSample));
  EXPECT_EQ(storage.loadMap("progress.dat"), kSample);
  nlohmann::json changed = kSample;
  changed["level"] = 18;
  ASSERT_TRUE(storage.saveMap("progress.dat", changed));
  EXPECT_EQ(storage.loadMap("progress.dat"), changed);
  // The second save must replace the first under the same name, so one entry is expected after two
  // saves.
  EXPECT_EQ(folderEntries(tmp.path()), std::vector<std::string>{"progress.dat"});  // no temporary left
  EXPECT_EQ(readBytes(tmp.path() / "progress.dat"), encodeProtectedMap(changed));
  EXPECT_TRUE(log.lines.empty());
}

TEST(FileStorage, AbsentMapIsAbsentWithoutNoise) {
  TempFolder tmp;
  MemoryLog log;
  FileStorage storage(tmp.path(), &log);
  EXPECT_FALSE(storage.loadMap("Review.dat").has_value());
  // Absent and damaged both read as no value; what tells them apart is that an absent record
  // leaves neither a .corrupt file nor a log line.
  EXPECT_FALSE(storage.exists("Review.dat.corrupt"));
  EXPECT_TRUE(log.lines.empty());
}

TEST(FileStorage, DamagedMapsReadAsAbsentAndAreMovedAside) {
  const std::string good = encodeProtectedMap(kSample);
  std::string flipped = good;
  // Changes one bit near the end of the body. If the body ends like a compact dump, in [3,2,0]},
  // the byte hit is '0' (0x30), which becomes '4' (0x34): still valid JSON, so only the checksum
  // can tell.
  flipped[good.size() - 3] = static_cast<char>(flipped[good.size() - 3] ^ 0x04);
  std::string random(333, '\0');
  std::mt19937 rng(11);
  for (char& c : random) c = static_cast<char>(rng());
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() - 5)},
      {"bit-flipped", flipped},
      {"empty", ""},
      {"random", random},
      {"plain json", kSample.dump()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    MemoryLog log;
    // Created before the damaged bytes are planted, because the constructor makes the folder that
    // those files need.
    FileStorage storage(tmp.path(), &log);
    writeBytes(tmp.path() / "progress.dat", c.bytes);
    writeBytes(tmp.path() / "progress.dat.corrupt", "an older casualty");

    EXPECT_FALSE(storage.loadMap("progress.dat").has_value());
    // The load above does the moving, so the original name is free from here on and the later save
    // starts from nothing.
    EXPECT_FALSE(storage.exists("progress.dat"));
    EXPECT_EQ(readBytes(tmp.path() / "progress.dat.corrupt"), c.bytes);  // kept, replacing the older one
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("progress.dat"), std::string::npos);
    EXPECT_NE(log.lines[0].find("progress.dat.corrupt"), std::string::npos);
    EXPECT_EQ(log.takeRecent(), log.lines);

    // The game goes on: a new save works and reads back.
    ASSERT_TRUE(storage.saveMap("progress.dat", {{"level", 1}}));
    EXPECT_EQ(storage.loadMap("progress.dat"), (nlohmann::json{{"level", 1}}));
  }
}

TEST(FileStorage, OversizedFilesAreRefused) {
  TempFolder tmp;
  MemoryLog log;
  FileStorage storage(tmp.path(), &log);
  writeBytes(tmp.path() / "big.txt", "x");
  // One byte over the limit is the smallest size that must be refused.
  fs::resize_file(tmp.path() / "big.txt", kMaxStoredFileBytes + 1);  // sparse: no real space used
  EXPECT_FALSE(storage.readText("big.txt").has_value());
  EXPECT_TRUE(log.contains("big.txt"));
  EXPECT_TRUE(storage.exists("big.txt"));  // a text file is only refused, never moved

  // Read as a map, the same oversized file counts as damaged and is moved aside, whereas readText
  // left it in place.
  fs::rename(tmp.path() / "big.txt", tmp.path() / "big.dat");
  EXPECT_FALSE(storage.loadMap("big.dat").has_value());
  EXPECT_TRUE(storage.exists("big.dat.corrupt"));
}

TEST(FileStorage, MissingFolderIsCreated) {
  TempFolder tmp;
  fs::path folder = tmp.path() / "deeper" / "zerindel";
  MemoryLog log;
  FileStorage storage(folder, &log);
  EXPECT_TRUE(fs::is_directory(folder));
  // Also when it disappears while the game runs.
  fs::remove_all(folder);
  // The constructor made the folder only once, so a write has to create it again when it has gone.
  EXPECT_TRUE(storage.writeText("sound.txt", "1"));
  EXPECT_EQ(storage.readText("sound.txt"), "1");
}

TEST(FileStorage, UnwritableFolderFailsAsAValue) {
  TempFolder tmp;
  fs::create_directories(tmp.path());
  writeBytes(tmp.path() / "file", "in the way");
  MemoryLog log;
  // No folder can be created beneath a regular file, whatever the user's permissions, so this
  // fails even for root. The constructor must survive it and leave the failure to the calls below.
  FileStorage storage(tmp.path() / "file" / "sub", &log);  // a file where a folder should be
  EXPECT_FALSE(storage.writeText("sound.txt", "1"));
  EXPECT_FALSE(storage.saveMap("progress.dat", kSample));
  EXPECT_FALSE(storage.readText("sound.txt").has_value());
  EXPECT_TRUE(log.contains("data folder"));
}

TEST(FileStorage, TextFiles) {
  TempFolder tmp;
  MemoryLog log;
  FileStorage storage(tmp.path(), &log);
  EXPECT_FALSE(storage.exists("sound.txt"));
  EXPECT_FALSE(storage.readText("sound.txt").has_value());
  // The length is given because the text holds a NUL: without it the string would stop after 15
  // bytes, and the NUL, the 0xFF byte and " end" would go untested.
  const std::string bytes("line one\nzwei\r\n\0\xff end", 21);
  ASSERT_TRUE(storage.writeText("sound.txt", bytes));
  EXPECT_TRUE(storage.exists("sound.txt"));
  EXPECT_EQ(storage.readText("sound.txt"), bytes);
  ASSERT_TRUE(storage.writeText("sound.txt", ""));
  // An empty file is still a present one: the result is an empty string, not an empty optional,
  // and nothing of the earlier 21 bytes remains.
  EXPECT_EQ(storage.readText("sound.txt"), "");
  EXPECT_EQ(folderEntries(tmp.path()), std::vector<std::string>{"sound.txt"});
  EXPECT_TRUE(storage.remove("sound.txt"));
  EXPECT_FALSE(storage.exists("sound.txt"));
  EXPECT_FALSE(storage.remove("sound.txt"));
  // A folder of that name is not a file.
  fs::create_directory(tmp.path() / "odd.txt");
  EXPECT_FALSE(storage.exists("odd.txt"));
  EXPECT_FALSE(storage.readText("odd.txt").has_value());
  EXPECT_FALSE(storage.remove("odd.txt"));
}

TEST(Storage, NamesFromOutsideAreNeverPaths) {
  const std::vector<std::string> bad = {"",
                                        ".",
                                        "..",
                                        "../progress.dat",
                                        "a/b",
                                        "a\\b",
                                        "/etc/hosts",
                                        "x..y",
                                        "a b",
                                        "C:x",
                                        "caf\xc3\xa9",
                                        "a*",
                                        "~",
                                        std::string("a\0b", 3),
                                        std::string(201, 'a')};
  const std::vector<std::string> good = {"progress.dat", "SessionsCount.dat", "Translator_ISO_639.dat",
                                         "sound.txt",    "a-b_c.1",           ".hidden"};
  for (const auto& n : bad) EXPECT_FALSE(Storage::validName(n)) << n;
  for (const auto& n : good) EXPECT_TRUE(Storage::validName(n)) << n;

  TempFolder tmp;
  MemoryLog log;
  fs::path inner = tmp.path() / "data";
  FileStorage files(inner, &log);
  // A valid map just outside the storage folder. If "../outside.dat" were followed as a path, the
  // load would return it and the remove would delete it, so the refusals below cannot be mistaken
  // for a missing file.
  writeBytes(tmp.path() / "outside.dat", encodeProtectedMap(kSample));
  MemoryStorage memory;
  // The casts give both pointers the one type that the braced list needs, so the file and memory
  // storages go through identical checks.
  for (Storage* s : {static_cast<Storage*>(&files), static_cast<Storage*>(&memory)}) {
    for (const auto& n : bad) {
      EXPECT_FALSE(s->writeText(n, "x")) << n;
      EXPECT_FALSE(s->saveMap(n, kSample)) << n;
      EXPECT_FALSE(s->exists(n)) << n;
      EXPECT_FALSE(s->readText(n).has_value()) << n;
      EXPECT_FALSE(s->loadMap(n).has_value()) << n;
      EXPECT_FALSE(s->remove(n)) << n;
    }
    EXPECT_FALSE(s->loadMap("../outside.dat").has_value());
    EXPECT_FALSE(s->remove("../outside.dat"));
  }
  EXPECT_TRUE(fs::exists(tmp.path() / "outside.dat"));
  EXPECT_TRUE(folderEntries(inner).empty());
  EXPECT_EQ(folderEntries(tmp.path()), (std::vector<std::string>{"data", "outside.dat"}));
  EXPECT_TRUE(memory.files.empty());
  EXPECT_TRUE(log.contains("refused"));
}

TEST(MemoryStorage, SameRulesAsFiles) {
  MemoryLog log;
  MemoryStorage storage(&log);
  ASSERT_TRUE(storage.saveMap("progress.dat", kSample));
  EXPECT_EQ(storage.loadMap("progress.dat"), kSample);
  EXPECT_FALSE(storage.saveMap("progress.dat", nlohmann::json::array()));
  ASSERT_TRUE(storage.writeText("sound.txt", "0"));
  EXPECT_EQ(storage.readText("sound.txt"), "0");

  storage.files["progress.dat"].pop_back();
  // Copied before the load, which moves the record to its .corrupt name; the copy then shows that
  // the damaged bytes were kept unchanged.
  std::string damaged = storage.files["progress.dat"];
  EXPECT_FALSE(storage.loadMap("progress.dat").has_value());
  EXPECT_FALSE(storage.exists("progress.dat"));
  EXPECT_EQ(storage.readText("progress.dat.corrupt"), damaged);
  EXPECT_TRUE(log.contains("progress.dat.corrupt"));
  EXPECT_TRUE(storage.remove("sound.txt"));
  EXPECT_FALSE(storage.exists("sound.txt"));
}

TEST(FileStorage, RefusesToSaveWhatIsNotAMap) {
  TempFolder tmp;
  MemoryLog log;
  FileStorage storage(tmp.path(), &log);
  EXPECT_FALSE(storage.saveMap("progress.dat", nlohmann::json::array({1})));
  EXPECT_FALSE(storage.exists("progress.dat"));
  EXPECT_TRUE(log.contains("progress.dat"));
}

TEST(DataFolder, FollowsTheEnvironment) {
  // Copies the value, since a later setenv may invalidate the pointer from getenv. The optional
  // keeps "unset" apart from "set but empty", so that restoring brings back exactly what was
  // there.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  };
  auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
  ::setenv("HOME", "/tmp/home-here", 1);
  EXPECT_EQ(defaultDataFolder(), fs::path("/tmp/xdg-here/zerindel"));
  ::setenv("XDG_DATA_HOME", "", 1);
  // An empty XDG_DATA_HOME counts as unset, so the folder falls back to the one under HOME.
  EXPECT_EQ(defaultDataFolder(), fs::path("/tmp/home-here/.local/share/zerindel"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataFolder(), fs::path("/tmp/home-here/.local/share/zerindel"));
  // The environment belongs to the whole process, so it is put back for other tests. The checks
  // above use EXPECT, which continues after a mismatch; an ASSERT would return before reaching
  // this.
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

TEST(Logs, FileLogAppendsToLogTxtAndRemembers) {
  TempFolder tmp;
  {
    FileLog log(tmp.path(), /*quiet=*/true);
    EXPECT_TRUE(log.writesFile());
    log.line("first");
    log.detail("only when verbose");
    EXPECT_EQ(log.takeRecent(), std::vector<std::string>{"first"});
    // Taking the recent lines empties them, so the second call finds none.
    EXPECT_TRUE(log.takeRecent().empty());
  }
  {
    FileLog log(tmp.path(), /*quiet=*/true, /*verbose=*/true);
    log.line("second");
    log.detail("detail");
  }
  // The first log was closed before the second opened the same file, so "first" surviving shows
  // appending. The first log's detail is missing because that log was not verbose.
  EXPECT_EQ(readBytes(tmp.path() / "log.txt"), "first\nsecond\ndetail\n");

  FileLog nowhere({}, true);
  EXPECT_FALSE(nowhere.writesFile());
  nowhere.line("still remembered");
  EXPECT_EQ(nowhere.takeRecent(), std::vector<std::string>{"still remembered"});
}

TEST(Logs, MemoryLogKeepsEveryLine) {
  MemoryLog log;
  log.line("a");
  log.line("b c");
  EXPECT_EQ(log.takeRecent(), (std::vector<std::string>{"a", "b c"}));
  log.line("d");
  // Taking recent lines does not shorten this list: "a" and "b c" were already taken, yet all
  // three remain.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a", "b c", "d"}));
  EXPECT_TRUE(log.contains("b "));
  EXPECT_FALSE(log.contains("e"));
}
