#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/core/log_file.h"
#include "platform/core/runtime.h"
#include "platform/core/storage_memory.h"
#include "records/record_files.h"
#include "text/translator.h"

namespace {

// A game start over storage that outlives it, so a second start sees what the first stored.
struct Start {
  explicit Start(MemoryStorage& storage) {
    Services s;
    s.storage = &storage;
    s.log = &log;
    runtime = std::make_unique<Runtime>(s);
    Translator_init();
  }
  MemoryLog log;
  std::unique_ptr<Runtime> runtime;
};

std::string storedSelected(MemoryStorage& storage) {
  auto m = storage.loadMap(kLanguageFile);
  if (!m || !m->contains("selected")) return "(none)";
  return (*m)["selected"].get<std::string>();
}

// Code points of a UTF-8 text.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

bool anyIn(const std::string& s, char32_t lo, char32_t hi) {
  auto cps = decode(s);
  return std::any_of(cps.begin(), cps.end(), [&](char32_t c) { return c >= lo && c <= hi; });
}

}  // namespace

TEST(TextTable, SixteenLanguagesEachWithTheSameKeysAndNothingElse) {
  const TextTable& table = Translator_Source();
  std::set<std::string> codes;
  for (auto& [code, record] : table) codes.insert(code);
  EXPECT_EQ(codes, std::set<std::string>(std::begin(kLanguageCodes), std::end(kLanguageCodes)));
  const std::set<std::string> keys(std::begin(kTextKeys), std::end(kTextKeys));
  ASSERT_EQ(keys.size(), 34u);
  for (auto& [code, record] : table) {
    SCOPED_TRACE(code);
    std::set<std::string> have;
    for (auto& [key, text] : record) {
      have.insert(key);
      EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_EQ(have, keys);
  }
}

TEST(TextTable, EnglishTextsAreTheGamesOwn) {
  const TextRecord& en = Translator_Source().at("en");
  const std::pair<const char*, const char*> expected[] = {
      {"close", "Close"},
      {"credits", "Credits"},
      {"credits_project_manager", "Manager"},
      {"credits_Programmer", "Programmer"},
      {"credits_art", "Artist"},
      {"credits_project_figures", "figures"},
      {"custom_figure", "Custom figure"},
      {"figure_refused", "This figure cannot be played"},
      {"game_options", "Game Options"},
      {"idiom", "Idiom"},
      {"label_separator", ": "},
      {"level", "Level"},
      {"levels", "LEVELS"},
      {"message_win", "Fantastic!"},
      {"next", "Next"},
      {"notification_day_1", "More Zerindel puzzles are waiting for you"},
      {"notification_day_2", "In fact?! Can't figure it out?"},
      {"notification_day_3", "Play and solve all the puzzles."},
      {"notification_day_4", "Your IQ must be less than 90 to not solve it."},
      {"notification_day_5", "That figure is easier than you think, figure it out!"},
      {"notification_day_10", "Uh... below average intelligence?"},
      {"off", "Off"},
      {"on", "On"},
      {"play", "Play"},
      {"privacy", "Privacy"},
      {"settings", "Settings"},
      {"sound", "Sound"},
      {"title", "Zerindel"},
      {"directions", "Directions"},
      {"contrast", "Contrast"},
      {"normal", "Normal"},
      {"high", "High"},
      {"all_solved", "All levels solved!"},
  };
  for (auto [key, text] : expected) EXPECT_EQ(en.at(key), text) << key;
}

TEST(TextTable, EachLanguageIsWrittenInItsOwnScript) {
  const TextTable& table = Translator_Source();
  for (const std::string key : {"close", "settings", "message_win", "notification_day_2", "play"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(anyIn(table.at("ar").at(key), 0x0600, 0x06FF));
    EXPECT_TRUE(anyIn(table.at("ru").at(key), 0x0400, 0x04FF));
    EXPECT_TRUE(anyIn(table.at("sr").at(key), 0x0400, 0x04FF));
    // Only the game's title and a borrowed "IQ" stay in Latin letters in the Cyrillic languages.
    EXPECT_FALSE(anyIn(table.at("sr").at(key), 'a', 'z'));
    EXPECT_FALSE(anyIn(table.at("ru").at(key), 'a', 'z'));
  }
  // Spanish opens its questions and exclamations.
  EXPECT_NE(table.at("es").at("message_win").find("¡"), std::string::npos);
  EXPECT_NE(table.at("es").at("notification_day_2").find("¿"), std::string::npos);
  EXPECT_NE(table.at("es").at("notification_day_10").find("¿"), std::string::npos);
  // Not an English text left behind in another language (the title is the same everywhere).
  for (auto& [code, record] : table) {
    if (code == "en") continue;
    for (const std::string key : {"close", "settings", "next", "notification_day_1", "notification_day_4"})
      EXPECT_NE(record.at(key), table.at("en").at(key)) << code << " " << key;
    EXPECT_EQ(record.at("title"), "Zerindel") << code;
  }
}

// A label and its value are joined as each language writes it: French sets a no-break space
// before the colon ("Son : Activé"), the others write the colon right after the label.
TEST(TextTable, FrenchAloneSetsANoBreakSpaceBeforeTheColon) {
  for (auto& [code, record] : Translator_Source())
    EXPECT_EQ(record.at("label_separator"), code == "fr" ? "\u00a0: " : ": ") << code;
}

TEST(Translator, FirstStartChoosesEnglishAndStoresIt) {
  MemoryStorage storage;
  Start s(storage);
  EXPECT_EQ(Translator_ISO_639(), "en");
  EXPECT_EQ(storedSelected(storage), "en");
  ASSERT_NE(Translator_Struct(), nullptr);
  EXPECT_EQ(Trans("level"), "Level");
  EXPECT_EQ(Trans("level") + " " + std::to_string(12), "Level 12");
  EXPECT_EQ(Translator_lookup("play"), std::optional<std::string>("Play"));
}

// The English a first start writes is no choice: a cloud restore may bring the player's choice
// from another device in its place. A pick, or a file that was there, is a choice.
TEST(Translator, OnlyTheStartsOwnDefaultIsNoChoice) {
  MemoryStorage storage;
  {
    Start first(storage);
    EXPECT_FALSE(languageChosen());
    Translator_setidiom("en");
    EXPECT_TRUE(languageChosen());
  }
  Start second(storage);
  EXPECT_TRUE(languageChosen());
}

TEST(Translator, AStoredChoiceIsSelectedAtTheNextStart) {
  MemoryStorage storage;
  {
    Start first(storage);
    Translator_setidiom("de");
    EXPECT_EQ(Translator_ISO_639(), "de");
    EXPECT_EQ(Trans("close"), "Schließen");
  }
  Start second(storage);
  EXPECT_EQ(Translator_ISO_639(), "de");
  EXPECT_EQ(storedSelected(storage), "de");
  EXPECT_EQ(Trans("play"), "Spielen");
}

TEST(Translator, SerbianIsSelectableThoughNoFlagOffersIt) {
  MemoryStorage storage;
  Start s(storage);
  Translator_setidiom("sr");
  EXPECT_EQ(Translator_ISO_639(), "sr");
  EXPECT_EQ(storedSelected(storage), "sr");
  EXPECT_EQ(Trans("level"), "Ниво");
}

TEST(Translator, AKeyOutsideTheTableHasNoTextInAnyLanguage) {
  MemoryStorage storage;
  Start s(storage);
  for (std::string_view code : kLanguageCodes) {
    Translator_load(std::string(code));
    EXPECT_EQ(Translator_ISO_639(), code);
    EXPECT_EQ(Translator_lookup("review_us"), std::nullopt) << code;
    EXPECT_EQ(Trans("review_us"), "") << code;
    for (std::string_view key : kTextKeys)
      EXPECT_TRUE(Translator_lookup(key).has_value()) << code << " " << key;
  }
}

// A language file the table cannot serve (a newer game's language, restored from the cloud, or
// a file without "selected"): English shows, the file stays byte for byte, one log line says so.
TEST(Translator, AnUnknownStoredLanguageShowsEnglishAndKeepsTheFile) {
  for (const nlohmann::json& stored :
       {nlohmann::json{{"selected", "ja"}}, nlohmann::json::object(), nlohmann::json{{"selected", 7}}}) {
    SCOPED_TRACE(stored.dump());
    MemoryStorage storage;
    ASSERT_TRUE(storage.saveMap(kLanguageFile, stored));
    const std::string before = storage.files.at(kLanguageFile);
    Start s(storage);
    EXPECT_EQ(Translator_ISO_639(), "en");
    EXPECT_EQ(Trans("play"), "Play");
    EXPECT_EQ(storage.files.at(kLanguageFile), before);
    auto lines = s.log.takeRecent();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Translator") != std::string::npos; }),
              1);
  }
}
