/*
 * Creates the SessionsCount entity once per launch and checks that it raises the stored count by
 * one while being created, then removes itself.
 */
#include <gtest/gtest.h>

#include "records/record_files.h"
#include "records/sessions_count.h"
#include "records_world.h"

namespace {

TEST(SessionsCount, CountsEachLaunchAndRemovesItself) {
  RecordsWorld w;
  for (int launch = 1; launch <= 3; ++launch) {
    // The pointer may still be asked after the entity has ended, because its memory is freed only
    // by the frame() below.
    SessionsCount* counter = w.runtime->create<SessionsCount>(0, 0, 0);
    EXPECT_FALSE(counter->alive());
    EXPECT_EQ(w.runtime->count<SessionsCount>(), 0);
    EXPECT_EQ(w.map(kSessionsCountFile), (nlohmann::json{{"count", launch}}));
    w.runtime->frame();  // frees it
  }
  EXPECT_TRUE(w.runtime->all().empty());
  EXPECT_TRUE(w.log.lines.empty());
}

TEST(SessionsCount, GoesOnFromACountWithAFraction) {
  RecordsWorld w;
  w.storage.saveMap(kSessionsCountFile, {{"count", 41.0}});
  w.runtime->create<SessionsCount>(0, 0, 0);
  EXPECT_EQ(w.map(kSessionsCountFile)["count"], 42);
}

TEST(SessionsCount, DamagedRecordStartsAgainAtOne) {
  RecordsWorld w;
  w.storage.files[kSessionsCountFile] = "ZERINDEL-MAP 1 00000000 2\n{}";
  w.runtime->create<SessionsCount>(0, 0, 0);
  EXPECT_EQ(w.map(kSessionsCountFile)["count"], 1);
  EXPECT_TRUE(w.log.contains("SessionsCount.dat failed its check"));

  // Now the record passes its check but holds no number: it reads as 0, and 0 + 1 gives 1.
  w.storage.saveMap(kSessionsCountFile, {{"count", "many"}});
  w.runtime->create<SessionsCount>(0, 0, 0);
  EXPECT_EQ(w.map(kSessionsCountFile)["count"], 1);
}

}  // namespace
