/*
 * Packs the record maps of one in-memory device into a JSON text and unpacks such texts on
 * another, checking the files, the returned text and the log. PlayInstantGames_Data_toString gives
 * one object with a member for each requested file that is a readable record map.
 * PlayInstantGames_Data_toFiles checks a text, merges it with the local files and returns the
 * merged bundle, or an empty result when it refuses. Neither takes a storage, so a runtime has to
 * exist first, and where two are alive the one made last is used.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "records/cloud_bundle.h"
#include "records/progress.h"
#include "records_world.h"

namespace {

using nlohmann::json;

// Gives each bundled name a file. The last one is an empty map on purpose: its presence alone
// carries the information, so it must survive as {} and not be mistaken for a missing file.
void storeFourFiles(MemoryStorage& storage) {
  storage.saveMap(kProgressFile, {{"level", 12}});
  storage.saveMap(kSessionsCountFile, {{"count", 5}});
  storage.saveMap(kLanguageFile, {{"selected", "uk"}});
  storage.saveMap(kLanguageAskedFile, json::object());
}

TEST(CloudBundle, ListsTheFourFilesInOrder) {
  EXPECT_EQ(kCloudBundleFiles, (std::vector<std::string>{"progress.dat", "SessionsCount.dat",
                                                         "Translator_ISO_639.dat", "Translator_ask.dat"}));
  // Names that are not record files are kept out of a bundle, so each listed name has to pass this
  // check. Review.dat passes without being listed: the check is wider than the default list.
  for (const auto& name : kCloudBundleFiles) EXPECT_TRUE(isRecordMapFile(name)) << name;
  EXPECT_TRUE(isRecordMapFile("Review.dat"));
  EXPECT_FALSE(isRecordMapFile("sound.txt"));  // a plain file, not a map
}

TEST(CloudBundle, RoundTripGivesBackTheSameMaps) {
  RecordsWorld made;
  storeFourFiles(made.storage);
  std::string text = PlayInstantGames_Data_toString(kCloudBundleFiles);
  // Parsed values are compared, not text, so the order of members and the spacing are free to
  // change.
  EXPECT_EQ(json::parse(text), (json{{"progress.dat", {{"level", 12}}},
                                     {"SessionsCount.dat", {{"count", 5}}},
                                     {"Translator_ISO_639.dat", {{"selected", "uk"}}},
                                     {"Translator_ask.dat", json::object()}}));

  std::map<std::string, json> before;
  for (const auto& name : kCloudBundleFiles) before[name] = made.map(name);
  // Ends the first device's runtime, so the calls below can only reach the files of `other`;
  // `before` keeps what they are compared with.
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
  // Put straight into the byte map, because saveMap would wrap it as a valid record.
  w.storage.files[kLanguageFile] = "damaged";  // reads as absent too
  std::string text = PlayInstantGames_Data_toString(kCloudBundleFiles);
  EXPECT_EQ(json::parse(text), (json{{"progress.dat", {{"level", 3}}}}));

  // Made while `w` is still alive: the newer runtime is the one the unpacking writes to, which the
  // checks on `other` rely on.
  RecordsWorld other;
  PlayInstantGames_Data_toFiles(text);
  EXPECT_TRUE(other.storage.exists(kProgressFile));
  EXPECT_FALSE(other.storage.exists(kLanguageAskedFile));  // the chooser has not been offered
  EXPECT_FALSE(other.storage.exists(kLanguageFile));
}

TEST(CloudBundle, UnknownNamesAreNotPackedOrRead) {
  RecordsWorld w;
  w.storage.writeText("notes.dat", "x");
  // Two names are refused with a log line each. The third is a proper record name with no file
  // stored, so it is left out as absent, and the result is an empty object, still a valid bundle.
  std::string text = PlayInstantGames_Data_toString({"notes.dat", "../progress.dat", kReviewFile});
  EXPECT_EQ(json::parse(text), json::object());
  EXPECT_TRUE(w.log.contains("\"notes.dat\": not a record file"));
  EXPECT_TRUE(w.log.contains("\"../progress.dat\": not a record file"));
}

// The slot may be older than this device's files (a run ended between its local save and its
// commit) or newer (another device played on): counts take the larger, choices stay local
// where there is a readable local file.
TEST(CloudBundle, MergesWithoutTakingAnythingBack) {
  // Has the look of a stored record but fails its check on reading. The loop below also compares
  // with this text to tell raw bytes from a map's JSON.
  const std::string damaged = "ZERINDEL-MAP 1 00000000 3\n{}x";
  struct Case {
    const char* what;
    std::map<std::string, std::string> local;  // raw bytes, or a map's JSON to save
    std::string bundle;
    std::map<std::string, json> after;  // null: absent
  };
  // Counts follow max(local, slot): 40 against 12.0 stays 40 and keeps the local "extra" key, 3
  // against 5 becomes 5, and 4 against "lots" is 4 against 0, so 4. Language and marker files are
  // taken from the slot only where no readable local file exists.
  const Case cases[] = {
      {"an older slot keeps the local progress",
       {{kProgressFile, R"({"level":40,"extra":1})"}},
       R"({"progress.dat":{"level":12.0}})",
       {{kProgressFile, {{"level", 40}, {"extra", 1}}}}},
      {"a newer slot raises it",
       {{kProgressFile, R"({"level":3})"}},
       R"({"progress.dat":{"level":5}})",
       {{kProgressFile, {{"level", 5}}}}},
      {"the launch count takes the larger too",
       {{kSessionsCountFile, R"({"count":2})"}},
       R"({"SessionsCount.dat":{"count":41}})",
       {{kSessionsCountFile, {{"count", 41}}}}},
      {"a language picked here stays",
       {{kLanguageFile, R"({"selected":"fr"})"}},
       R"({"Translator_ISO_639.dat":{"selected":"de"}})",
       {{kLanguageFile, {{"selected", "fr"}}}}},
      {"without a local one the slot's comes in",
       {},
       R"({"Translator_ISO_639.dat":{"selected":"de"},"Translator_ask.dat":{},"Review.dat":{}})",
       {{kLanguageFile, {{"selected", "de"}}},
        {kLanguageAskedFile, json::object()},
        {kReviewFile, json::object()}}},
      {"a local marker stays when the slot lacks it",
       {{kLanguageAskedFile, "{}"}},
       R"({"progress.dat":{"level":1}})",
       {{kLanguageAskedFile, json::object()}, {kProgressFile, {{"level", 1}}}}},
      {"a damaged local progress gives way to the slot",
       {{kProgressFile, damaged}},
       R"({"progress.dat":{"level":7}})",
       {{kProgressFile, {{"level", 7}}}}},
      {"a damaged local language gives way to the slot",
       {{kLanguageFile, damaged}},
       R"({"Translator_ISO_639.dat":{"selected":"uk"}})",
       {{kLanguageFile, {{"selected", "uk"}}}}},
      {"a count damaged in the slot counts as 0",
       {{kProgressFile, R"({"level":4})"}},
       R"({"progress.dat":{"level":"lots"}})",
       {{kProgressFile, {{"level", 4}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordsWorld w;
    for (const auto& [name, content] : c.local) {
      // Damaged bytes go in directly: they are not JSON, so json::parse would throw on them, and
      // saveMap would give them a valid check.
      if (content == damaged)
        w.storage.files[name] = content;
      else
        w.storage.saveMap(name, json::parse(content));
    }
    auto merged = PlayInstantGames_Data_toFiles(c.bundle);
    ASSERT_TRUE(merged);
    // Only the files a case names are compared; a file absent from `after` is not looked at.
    for (const auto& [name, value] : c.after) EXPECT_EQ(w.map(name), value) << name;
    for (const auto& [name, content] : c.local)
      if (content == damaged) {
        // Reading a file that fails its check moves its bytes to a ".corrupt" name, so overwriting
        // it with the slot's map loses nothing.
        EXPECT_EQ(w.storage.files[name + ".corrupt"], damaged) << "the damaged bytes are set aside";
      }
    // What goes back to the slot is what the files now hold.
    EXPECT_EQ(json::parse(*merged), json::parse(PlayInstantGames_Data_toString(kCloudBundleFiles)));
  }
}

// The English a first start wrote is no choice of this device's player: the slot's language
// comes instead. Counts still never go back.
TEST(CloudBundle, ADefaultWrittenHereGivesWayToTheSlot) {
  RecordsWorld w;
  // Looks the same as a player's own choice of English. Only the second argument of the call below
  // tells the merge that this file holds a default.
  w.storage.saveMap(kLanguageFile, {{"selected", "en"}});
  w.storage.saveMap(kProgressFile, {{"level", 6}});
  auto merged = PlayInstantGames_Data_toFiles(
      R"({"Translator_ISO_639.dat":{"selected":"pl"},"progress.dat":{"level":2}})",
      {kLanguageFile, kProgressFile});
  ASSERT_TRUE(merged);
  EXPECT_EQ(w.map(kLanguageFile), json({{"selected", "pl"}}));
  // Progress is in the list of defaults too, yet 6 against 2 stays 6: the list changes how choices
  // are merged, not counts.
  EXPECT_EQ(Progress_get(), 6);
  // With no language in the slot the default stays.
  PlayInstantGames_Data_toFiles(R"({"progress.dat":{"level":2}})", {kLanguageFile});
  // The first merge left "pl" here. The second bundle has no language member, so the local file
  // stays even though its name is listed as a default.
  EXPECT_EQ(w.map(kLanguageFile), json({{"selected", "pl"}}));
}

// A local write that fails must not take the slot back either: what goes back to it is the
// merge, not a reread of the files.
TEST(CloudBundle, TheMergeGoesBackEvenWhenALocalWriteFails) {
  // Fails writes on demand at the level of single records, below saveMap, while reading goes on as
  // usual. RecordsWorld owns a plain MemoryStorage, so this test builds its runtime by hand.
  struct RefusingStorage : MemoryStorage {
    bool refusing = false;

   protected:
    Written writeRecord(const std::string& name, const std::string& bytes) override {
      return refusing ? Written::Failed : MemoryStorage::writeRecord(name, bytes);
    }
  };
  // The log and the storage are declared before the runtime because Services holds only their
  // addresses; locals are destroyed in reverse order, so both outlive it.
  MemoryLog log;
  RefusingStorage storage;
  storage.saveMap(kProgressFile, {{"level", 2}});
  // Switched on only after level 2 is stored, otherwise the merge would have no local count to
  // start from.
  storage.refusing = true;
  Services s;
  s.storage = &storage;
  s.log = &log;
  Runtime runtime(s);
  auto merged = PlayInstantGames_Data_toFiles(R"({"progress.dat":{"level":9}})");
  ASSERT_TRUE(merged);
  // max(2, 9) is 9, though the local file could not be raised from 2. A bundle built by rereading
  // the files would send 2 and lower the slot.
  EXPECT_EQ(json::parse(*merged)["progress.dat"]["level"], 9);
  EXPECT_TRUE(log.contains("could not write \"progress.dat\""));
}

TEST(CloudBundle, ReadsTheWritersExampleWithAnySpacing) {
  RecordsWorld w;
  // 1.2e1 is a floating-point number in JSON but a whole one in value, so it has to be accepted as
  // level 12.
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
  // Five members go in and one file comes out. The count covers every key of the storage, so a
  // file under any unexpected name would show.
  EXPECT_EQ(w.storage.files.size(), 1u);
  // 4 and not 9: names are matched with their case, so "PROGRESS.DAT" does not stand in for the
  // real file even though its count is larger.
  EXPECT_EQ(Progress_get(), 4);
  for (const char* name : {"\"../../etc/passwd\"", "\"sound.txt\"", "\"progress.dat/x\"", "\"PROGRESS.DAT\""})
    EXPECT_TRUE(w.log.contains(std::string("ignored the member ") + name)) << name;
}

// Anything that is not a bundle of record maps writes nothing at all, says why, and never
// throws: the local files stay exactly as they were.
TEST(CloudBundle, RejectedTextsWriteNothing) {
  // `why` is a part of the expected log line, not the whole of it.
  struct Case {
    std::string text, why;
  };
  // The cases go from broken JSON through a wrong top-level type and wrong members to wrong values
  // inside a member, then to limits on depth and size. An unfit value refuses the text even in a
  // file whose content is otherwise not used, such as the marker. The texts with one good and one
  // bad member show that checking has to finish before the first write.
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
    // Cut to 80 characters because the longest text has over 70000.
    SCOPED_TRACE(c.text.substr(0, 80));
    RecordsWorld w;
    storeFourFiles(w.storage);
    // A copy of the raw bytes of all files, so a rewrite with different bytes, an extra file or a
    // set-aside copy would fail the comparison.
    auto before = w.storage.files;
    // The empty result tells the caller there is no merge to send back.
    EXPECT_FALSE(PlayInstantGames_Data_toFiles(c.text));
    EXPECT_EQ(w.storage.files, before);
    EXPECT_TRUE(w.log.contains(c.why));
    EXPECT_TRUE(w.log.contains("nothing written"));
  }
}

// Unlike the refused texts, an object without members is a valid bundle. With no local files
// either, the merge must not create empty ones.
TEST(CloudBundle, EmptyObjectWritesNothing) {
  RecordsWorld w;
  PlayInstantGames_Data_toFiles("{}");
  EXPECT_TRUE(w.storage.files.empty());
}

}  // namespace
