#include <gtest/gtest.h>

#include <map>
#include <string>

#include "records/cloud_bundle.h"
#include "records/progress.h"
#include "records_world.h"

namespace {

using nlohmann::json;

void storeFourFiles(MemoryStorage& storage) {
  storage.saveMap(kProgressFile, {{"level", 12}});
  storage.saveMap(kSessionsCountFile, {{"count", 5}});
  storage.saveMap(kLanguageFile, {{"selected", "uk"}});
  storage.saveMap(kLanguageAskedFile, json::object());
}

TEST(CloudBundle, ListsTheFourFilesInOrder) {
  EXPECT_EQ(kCloudBundleFiles, (std::vector<std::string>{"progress.dat", "SessionsCount.dat",
                                                         "Translator_ISO_639.dat", "Translator_ask.dat"}));
  for (const auto& name : kCloudBundleFiles) EXPECT_TRUE(isRecordMapFile(name)) << name;
  EXPECT_TRUE(isRecordMapFile("Review.dat"));
  EXPECT_FALSE(isRecordMapFile("sound.txt"));  // a plain file, not a map
}

TEST(CloudBundle, RoundTripGivesBackTheSameMaps) {
  RecordsWorld made;
  storeFourFiles(made.storage);
  std::string text = PlayInstantGames_Data_toString(kCloudBundleFiles);
  EXPECT_EQ(json::parse(text), (json{{"progress.dat", {{"level", 12}}},
                                     {"SessionsCount.dat", {{"count", 5}}},
                                     {"Translator_ISO_639.dat", {{"selected", "uk"}}},
                                     {"Translator_ask.dat", json::object()}}));

  std::map<std::string, json> before;
  for (const auto& name : kCloudBundleFiles) before[name] = made.map(name);
  made.runtime.reset();

  RecordsWorld other;  // another device with nothing stored yet
  PlayInstantGames_Data_toFiles(text);
  for (const auto& name : kCloudBundleFiles) EXPECT_EQ(other.map(name), before[name]) << name;
  EXPECT_TRUE(other.storage.exists(kLanguageAskedFile));  // the marker comes back present
  EXPECT_EQ(Progress_get(), 12);
}

TEST(CloudBundle, AbsentFilesAreLeftOutAndStayAbsent) {
  RecordsWorld w;
  w.storage.saveMap(kProgressFile, {{"level", 3}});
  w.storage.files[kLanguageFile] = "damaged";  // reads as absent too
  std::string text = PlayInstantGames_Data_toString(kCloudBundleFiles);
  EXPECT_EQ(json::parse(text), (json{{"progress.dat", {{"level", 3}}}}));

  RecordsWorld other;
  PlayInstantGames_Data_toFiles(text);
  EXPECT_TRUE(other.storage.exists(kProgressFile));
  EXPECT_FALSE(other.storage.exists(kLanguageAskedFile));  // the chooser has not been offered
  EXPECT_FALSE(other.storage.exists(kLanguageFile));
}

TEST(CloudBundle, UnknownNamesAreNotPackedOrRead) {
  RecordsWorld w;
  w.storage.writeText("notes.dat", "x");
  std::string text = PlayInstantGames_Data_toString({"notes.dat", "../progress.dat", kReviewFile});
  EXPECT_EQ(json::parse(text), json::object());
  EXPECT_TRUE(w.log.contains("\"notes.dat\": not a record file"));
  EXPECT_TRUE(w.log.contains("\"../progress.dat\": not a record file"));
}

TEST(CloudBundle, ReplacesLocalFilesWholeEvenWithALowerCount) {
  RecordsWorld w;
  w.storage.saveMap(kProgressFile, {{"level", 40}, {"extra", 1}});
  PlayInstantGames_Data_toFiles(R"({"progress.dat":{"level":12.0}, "Review.dat":{}})");
  EXPECT_EQ(w.map(kProgressFile), (json{{"level", 12.0}}));
  EXPECT_EQ(Progress_get(), 12);
  EXPECT_TRUE(w.storage.exists(kReviewFile));
}

TEST(CloudBundle, ReadsTheWritersExampleWithAnySpacing) {
  RecordsWorld w;
  PlayInstantGames_Data_toFiles(
      "{ \"Translator_ask.dat\" : { },\n \"progress.dat\": {\"level\": 1.2e1},"
      "\"SessionsCount.dat\":{\"count\":5},\"Translator_ISO_639.dat\":{\"selected\":\"en\"} }");
  EXPECT_EQ(Progress_get(), 12);
  EXPECT_EQ(w.map(kSessionsCountFile)["count"], 5);
  EXPECT_EQ(w.map(kLanguageFile)["selected"], "en");
  EXPECT_TRUE(w.storage.exists(kLanguageAskedFile));
}

TEST(CloudBundle, OtherNamesAreIgnoredAndNeverBecomePaths) {
  RecordsWorld w;
  PlayInstantGames_Data_toFiles(R"({"../../etc/passwd":{"a":1}, "sound.txt":{}, "progress.dat/x":{},
                                    "PROGRESS.DAT":{"level":9}, "progress.dat":{"level":4}})");
  EXPECT_EQ(w.storage.files.size(), 1u);
  EXPECT_EQ(Progress_get(), 4);
  for (const char* name : {"\"../../etc/passwd\"", "\"sound.txt\"", "\"progress.dat/x\"", "\"PROGRESS.DAT\""})
    EXPECT_TRUE(w.log.contains(std::string("ignored the member ") + name)) << name;
}

// Anything that is not a bundle of record maps writes nothing at all, says why, and never
// throws: the local files stay exactly as they were.
TEST(CloudBundle, RejectedTextsWriteNothing) {
  struct Case {
    std::string text, why;
  };
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"progress.dat\":{\"level\":1}", "not valid JSON"},
      {"\xff\xfe{}", "not valid JSON"},
      {"{\"progress.dat\":{\"level\":\"\xc3\x28\"}}", "not valid JSON"},  // bad UTF-8 in a text
      {"[{\"progress.dat\":{}}]", "a JSON array, not an object"},
      {"12", "a JSON number, not an object"},
      {"\"progress.dat\"", "a JSON string, not an object"},
      {"null", "a JSON null, not an object"},
      {R"({"progress.dat":5})", "\"progress.dat\" is not an object"},
      {R"({"progress.dat":[1]})", "\"progress.dat\" is not an object"},
      {R"({"progress.dat":null})", "\"progress.dat\" is not an object"},
      // A bad member anywhere refuses the good ones too.
      {R"({"progress.dat":{"level":1},"SessionsCount.dat":"5"})", "\"SessionsCount.dat\" is not an object"},
      {R"({"SessionsCount.dat":{"count":1},"progress.dat":7})", "\"progress.dat\" is not an object"},
      {R"({"Review.dat":{},"progress.dat":{"level":1},"Translator_ask.dat":{"x":[]}})", "\"x\" that is not"},
      {R"({"progress.dat":{"level":[1]}})", "\"level\" that is not a number or a text"},
      {R"({"progress.dat":{"level":{"n":1}}})", "\"level\" that is not a number or a text"},
      {R"({"Translator_ask.dat":{"x":true}})", "\"x\" that is not a number or a text"},
      {R"({"Review.dat":{"x":null}})", "\"x\" that is not a number or a text"},
      {std::string(1000, '[') + std::string(1000, ']'), "nested too deeply"},
      {"{\"progress.dat\":{\"level\":1,\"pad\":\"" + std::string(70000, 'a') + "\"}}", "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    RecordsWorld w;
    storeFourFiles(w.storage);
    auto before = w.storage.files;
    PlayInstantGames_Data_toFiles(c.text);
    EXPECT_EQ(w.storage.files, before);
    EXPECT_TRUE(w.log.contains(c.why));
    EXPECT_TRUE(w.log.contains("nothing written"));
  }
}

TEST(CloudBundle, EmptyObjectWritesNothing) {
  RecordsWorld w;
  PlayInstantGames_Data_toFiles("{}");
  EXPECT_TRUE(w.storage.files.empty());
}

}  // namespace
