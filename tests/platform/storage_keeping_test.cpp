// What the game's storage does when the platform's storage beneath cannot take a record: the
// value is kept in memory for the rest of the run and reads back as saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/log_file.h"
#include "platform/core/storage_file.h"
#include "platform/core/storage_keeping.h"
#include "platform/core/storage_memory.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Memory that takes `room` writes and then no more, as a disk that fills up; deletions fail too
// when `removable` is off (a read-only folder).
class FillingStorage : public MemoryStorage {
 public:
  explicit FillingStorage(int room, bool removable = true) : room_(room), removable_(removable) {}
  void makeRoom(int n) { room_ += n; }
  int writes = 0;

 protected:
  Written writeRecord(const std::string& name, const std::string& bytes) override {
    return take() ? MemoryStorage::writeRecord(name, bytes) : Written::Failed;
  }
  bool removeRecord(const std::string& name) override {
    if (removable_) return MemoryStorage::removeRecord(name);
    setFault("Read-only file system");
    return false;
  }

 private:
  bool take() {
    ++writes;
    if (room_ <= 0) {
      setFault("No space left on device");
      return false;
    }
    --room_;
    return true;
  }
  int room_;
  bool removable_;
};

int linesAbout(const MemoryLog& log, const std::string& name) {
  int n = 0;
  for (const std::string& l : log.lines)
    if (l.find(" " + name + " ") != std::string::npos) ++n;
  return n;
}

}  // namespace

TEST(KeepingStorage, AFullDiskKeepsEveryLaterValueAndSaysSoOncePerRecord) {
  for (int room : {0, 1, 3, 6}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " writes");
    FillingStorage disk(room);
    MemoryLog log;
    KeepingStorage storage(disk, &log);
    for (int level = 1; level <= 8; ++level) {
      ASSERT_TRUE(storage.saveMap("progress.dat", {{"level", level}}));
      ASSERT_TRUE(storage.saveMap("SessionsCount.dat", {{"count", 100 + level}}));
      EXPECT_EQ(storage.loadMap("progress.dat"), (nlohmann::json{{"level", level}}));
      EXPECT_EQ(storage.loadMap("SessionsCount.dat"), (nlohmann::json{{"count", 100 + level}}));
    }
    EXPECT_TRUE(storage.writeText("sound.txt", "1"));
    EXPECT_TRUE(storage.saveMap("Translator_ask.dat", nlohmann::json::object()));
    EXPECT_TRUE(storage.saveMap("sdk_cloud.dat", {{"slots", {{"PlayInstant_slot_", "{}"}}}}));
    EXPECT_TRUE(storage.exists("sound.txt"));
    EXPECT_EQ(storage.readText("sound.txt"), "1");
    EXPECT_TRUE(storage.exists("Translator_ask.dat"));
    EXPECT_EQ(storage.loadMap("sdk_cloud.dat"), (nlohmann::json{{"slots", {{"PlayInstant_slot_", "{}"}}}}));
    EXPECT_EQ(disk.writes, 19);  // every save was offered to the disk first
    // The disk keeps what it took before it filled up, and nothing after.
    if (room >= 1) {
      EXPECT_EQ(disk.loadMap("progress.dat"), (nlohmann::json{{"level", (room + 1) / 2}}));
    }
    EXPECT_FALSE(disk.exists("sdk_cloud.dat"));
    // One line for each record that could not be written, with the reason, however often it was saved.
    for (const char* name :
         {"progress.dat", "SessionsCount.dat", "sound.txt", "Translator_ask.dat", "sdk_cloud.dat"})
      EXPECT_EQ(linesAbout(log, name), 1) << name;
    EXPECT_TRUE(log.contains("No space left on device"));
    EXPECT_EQ(log.lines.size(), 5u);
  }
}

TEST(KeepingStorage, ADeletionThatCannotHappenReadsAsDone) {
  FillingStorage disk(10, false);
  disk.MemoryStorage::writeText("sound.txt", "1");
  MemoryLog log;
  KeepingStorage storage(disk, &log);
  EXPECT_TRUE(storage.exists("sound.txt"));
  EXPECT_TRUE(storage.remove("sound.txt"));  // the sound switched on
  EXPECT_FALSE(storage.exists("sound.txt"));
  EXPECT_FALSE(storage.readText("sound.txt").has_value());
  EXPECT_FALSE(storage.remove("sound.txt"));  // nothing left to delete
  EXPECT_TRUE(disk.exists("sound.txt"));
  EXPECT_EQ(linesAbout(log, "sound.txt"), 1);
  // Switched off again: the file is written anew and reads as present.
  EXPECT_TRUE(storage.writeText("sound.txt", "1"));
  EXPECT_TRUE(storage.exists("sound.txt"));
  EXPECT_FALSE(storage.keeps("sound.txt"));
}

TEST(KeepingStorage, ADiskThatHasRoomAgainTakesTheNextSave) {
  FillingStorage disk(0);
  MemoryLog log;
  KeepingStorage storage(disk, &log);
  storage.saveMap("progress.dat", {{"level", 1}});
  EXPECT_TRUE(storage.keeps("progress.dat"));
  disk.makeRoom(1);
  storage.saveMap("progress.dat", {{"level", 2}});
  EXPECT_FALSE(storage.keeps("progress.dat"));
  EXPECT_EQ(disk.loadMap("progress.dat"), (nlohmann::json{{"level", 2}}));
  EXPECT_EQ(storage.loadMap("progress.dat"), (nlohmann::json{{"level", 2}}));
}

TEST(KeepingStorage, RefusedNamesAndValuesAreNotKept) {
  FillingStorage disk(0);
  MemoryLog log;
  KeepingStorage storage(disk, &log);
  EXPECT_FALSE(storage.writeText("../escape", "x"));
  EXPECT_FALSE(storage.saveMap("a/b.dat", nlohmann::json::object()));
  EXPECT_FALSE(storage.saveMap("list.dat", nlohmann::json::array({1, 2})));
  EXPECT_FALSE(storage.exists("../escape"));
  EXPECT_FALSE(storage.exists("list.dat"));
  EXPECT_FALSE(storage.keeps("../escape"));
  EXPECT_FALSE(storage.keeps("list.dat"));
  EXPECT_TRUE(disk.files.empty());
}

// The data folder cannot be made (a file stands where it should be): every record is kept in
// memory, nothing appears on disk, and each record's line comes once.
TEST(KeepingStorage, AFolderThatCannotBeWrittenLeavesNothingOnDisk) {
  storage_test::TempFolder tmp(true);
  storage_test::writeBytes(tmp.path() / "file", "in the way");
  MemoryLog log;
  FileStorage files(tmp.path() / "file" / "zerindel", &log);
  KeepingStorage storage(files, &log);
  for (int level = 1; level <= 3; ++level) EXPECT_TRUE(storage.saveMap("progress.dat", {{"level", level}}));
  EXPECT_TRUE(storage.saveMap("Translator_ask.dat", nlohmann::json::object()));
  EXPECT_EQ(storage.loadMap("progress.dat"), (nlohmann::json{{"level", 3}}));
  EXPECT_TRUE(storage.exists("Translator_ask.dat"));
  EXPECT_EQ(storage_test::readBytes(tmp.path() / "file"), "in the way");
  EXPECT_EQ(linesAbout(log, "progress.dat"), 1);
  EXPECT_EQ(linesAbout(log, "Translator_ask.dat"), 1);
}
