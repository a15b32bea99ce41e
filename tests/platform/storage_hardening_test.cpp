#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log_file.h"
#include "platform/core/storage_file.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using storage_test::readBytes;
using storage_test::writeBytes;
// The hardening tests plant files, so their folder exists from the start.
struct TempFolder : storage_test::TempFolder {
  TempFolder() : storage_test::TempFolder(true) {}
};

int linesAbout(const MemoryLog& log, const std::string& part) {
  int n = 0;
  for (const auto& l : log.lines) n += l.find(part) != std::string::npos;
  return n;
}

// A process id that is certainly not running: a child that has already been waited for.
long deadPid() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

const nlohmann::json kOld = {{"level", 7}};
const nlohmann::json kNew = {{"level", 8}};

}  // namespace

// What stands where a record file should be but is no file: a folder, a FIFO, a link. Each is
// left exactly as it is, never opened (a FIFO would hang the game), logged once; the game goes
// on with what it saves, held in memory.
TEST(FileStorageHardening, NonRegularRecordsAreLeftAloneAndTheValueKeptInMemory) {
  enum class Thing { Folder, Fifo, Link };
  for (Thing thing : {Thing::Folder, Thing::Fifo, Thing::Link}) {
    SCOPED_TRACE(static_cast<int>(thing));
    TempFolder tmp;
    const fs::path record = tmp.path() / "progress.dat";
    const fs::path target = tmp.path() / "elsewhere.txt";
    writeBytes(target, encodeProtectedMap(kOld));
    if (thing == Thing::Folder) fs::create_directory(record);
    if (thing == Thing::Fifo) {
      ASSERT_EQ(::mkfifo(record.c_str(), 0644), 0);
    }
    if (thing == Thing::Link) fs::create_symlink(target, record);
    const auto type = fs::symlink_status(record).type();

    MemoryLog log;
    FileStorage storage(tmp.path(), &log);
    EXPECT_FALSE(storage.loadMap("progress.dat").has_value());  // never read through a link
    for (int level = 1; level <= 3; ++level) {
      EXPECT_TRUE(storage.saveMap("progress.dat", {{"level", level}}));  // for this run
      EXPECT_EQ(storage.loadMap("progress.dat"), (nlohmann::json{{"level", level}}));
    }
    EXPECT_TRUE(storage.writeText("progress.dat", "x"));
    EXPECT_EQ(storage.readText("progress.dat"), "x");
    EXPECT_EQ(linesAbout(log, "progress.dat"), 1) << log.lines.size();

    EXPECT_EQ(fs::symlink_status(record).type(), type);
    EXPECT_FALSE(fs::exists(tmp.path() / "progress.dat.corrupt"));
    EXPECT_EQ(readBytes(target), encodeProtectedMap(kOld));
    for (const auto& e : fs::directory_iterator(tmp.path()))
      EXPECT_FALSE(FileStorage::isTemporaryName(e.path().filename().string())) << e.path();
  }
}

// A link planted at the old fixed temporary name once had the save written through it to the
// link's target, and the record itself became that link.
TEST(FileStorageHardening, APlantedTemporaryLinkIsNeverWrittenThrough) {
  TempFolder tmp;
  const fs::path victim = tmp.path() / "victim.txt";
  writeBytes(victim, "precious");
  fs::create_symlink(victim, tmp.path() / "progress.dat.tmp");
  MemoryLog log;
  FileStorage storage(tmp.path(), &log);
  ASSERT_TRUE(storage.saveMap("progress.dat", kNew));
  EXPECT_EQ(readBytes(victim), "precious");
  EXPECT_EQ(fs::symlink_status(tmp.path() / "progress.dat").type(), fs::file_type::regular);
  EXPECT_EQ(readBytes(tmp.path() / "progress.dat"), encodeProtectedMap(kNew));
  EXPECT_EQ(storage.loadMap("progress.dat"), kNew);
}

// A run killed between creating its temporary and renaming it leaves the temporary behind; the
// next start removes those of our names whose run is over, and nothing else.
TEST(FileStorageHardening, StaleTemporariesAreRemovedAtStart) {
  TempFolder tmp;
  const long dead = deadPid();
  const std::vector<std::string> stale = {"progress.dat.tmp",
                                          "SessionsCount.dat.tmp-" + std::to_string(dead) + "-0123456789ab",
                                          "sound.txt.tmp-" + std::to_string(dead) + "-ff"};
  const std::vector<std::string> kept = {
      "progress.dat.tmp-1-0123456789ab",  // a running process (init) may still rename it
      "notes.tmp.txt",
      "progress.dat.tmp-x-12",
      "progress.dat.tmpfile",
      "mine.tmp-12-zz",
      "progress.dat"};
  for (const auto& n : stale) writeBytes(tmp.path() / n, "half a save");
  for (const auto& n : kept) writeBytes(tmp.path() / n, "keep");
  fs::create_directory(tmp.path() / "Review.dat.tmp");  // not a file: not ours to remove
  MemoryLog log;
  FileStorage storage(tmp.path(), &log);
  for (const auto& n : stale) EXPECT_FALSE(fs::exists(tmp.path() / n)) << n;
  for (const auto& n : kept) EXPECT_EQ(readBytes(tmp.path() / n), "keep") << n;
  EXPECT_TRUE(fs::is_directory(tmp.path() / "Review.dat.tmp"));
}

TEST(FileStorageHardening, TemporaryNames) {
  struct Case {
    const char* name;
    bool ours;
  } cases[] = {
      {"progress.dat.tmp", true},
      {"progress.dat.tmp-123-0a1b2c3d4e5f", true},
      {"a.tmp-1-f", true},
      {"progress.dat", false},
      {".tmp", false},
      {"progress.dat.tmp-", false},
      {"progress.dat.tmp-12", false},
      {"progress.dat.tmp--ab", false},
      {"progress.dat.tmp-12-", false},
      {"progress.dat.tmp-1x-ab", false},
      {"progress.dat.tmp-12-xyz", false},
      {"../x.tmp", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileStorage::isTemporaryName(c.name), c.ours) << c.name;
}

// Saves leave no temporary behind, and two storages on one folder do not disturb each other.
TEST(FileStorageHardening, SavesLeaveNoTemporaries) {
  TempFolder tmp;
  MemoryLog log;
  FileStorage a(tmp.path(), &log), b(tmp.path(), &log);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(a.saveMap("progress.dat", {{"level", i}}));
    ASSERT_TRUE(b.saveMap("SessionsCount.dat", {{"count", i}}));
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(tmp.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SessionsCount.dat", "progress.dat"}));
}

// A damaged record that cannot be moved aside (its .corrupt name is taken by a folder) is not
// written over either.
TEST(FileStorageHardening, ADamagedRecordThatCannotBeMovedAsideIsKept) {
  TempFolder tmp;
  writeBytes(tmp.path() / "progress.dat", "damaged");
  fs::create_directory(tmp.path() / "progress.dat.corrupt");
  fs::create_directory(tmp.path() / "progress.dat.corrupt" / "inside");
  MemoryLog log;
  FileStorage storage(tmp.path(), &log);
  EXPECT_FALSE(storage.loadMap("progress.dat").has_value());
  EXPECT_TRUE(storage.saveMap("progress.dat", kNew));
  EXPECT_EQ(storage.loadMap("progress.dat"), kNew);
  EXPECT_EQ(readBytes(tmp.path() / "progress.dat"), "damaged");
}

// A FIFO named log.txt once hung the game at start-up, opening it for writing.
TEST(FileLogHardening, AFifoOrALinkNamedLogTxtIsNeverOpened) {
  TempFolder tmp;
  const fs::path path = tmp.path() / "log.txt";
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  // A reader on the other end, so that a log that opens the FIFO does not hang this test.
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    FileLog log(tmp.path(), /*quiet=*/true);
    EXPECT_FALSE(log.writesFile());
    log.line("still remembered");
    EXPECT_EQ(log.takeRecent(), std::vector<std::string>{"still remembered"});
  }
  char buffer[64];
  EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);  // nothing was written into it
  ::close(reader);
  EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::fifo);

  TempFolder other;
  writeBytes(other.path() / "target.txt", "untouched");
  fs::create_symlink(other.path() / "target.txt", other.path() / "log.txt");
  {
    FileLog log(other.path(), true);
    EXPECT_FALSE(log.writesFile());
    log.line("x");
  }
  EXPECT_EQ(readBytes(other.path() / "target.txt"), "untouched");
}

TEST(FileLogHardening, LinesThatAreNotUtf8AreWrittenValid) {
  TempFolder tmp;
  {
    FileLog log(tmp.path(), true);
    log.line("cannot write /tmp/\xff.png");
    EXPECT_EQ(log.takeRecent(), std::vector<std::string>{"cannot write /tmp/\xef\xbf\xbd.png"});
  }
  EXPECT_EQ(readBytes(tmp.path() / "log.txt"), "cannot write /tmp/\xef\xbf\xbd.png\n");
}
