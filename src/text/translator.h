#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Every text a player sees comes from one table: 16 languages by ISO 639-1 code, each holding
// the same keys. The table is compiled into the game from assets/text/*.json, so no missing
// file can ever leave a player without text.

using TextRecord = std::map<std::string, std::string, std::less<>>;  // text key -> text
using TextTable = std::map<std::string, TextRecord, std::less<>>;    // language code -> record

// The text keys, in the table's order. `label_separator` joins a label and its value ("Sound: On",
// the roles of the credits): ": " in most languages, a no-break space before the colon in French.
inline constexpr std::string_view kTextKeys[] = {
    "close",
    "credits",
    "credits_project_manager",
    "credits_Programmer",
    "credits_art",
    "credits_project_figures",
    "custom_figure",
    "figure_refused",
    "game_options",
    "idiom",
    "label_separator",
    "level",
    "levels",
    "message_win",
    "next",
    "notification_day_1",
    "notification_day_2",
    "notification_day_3",
    "notification_day_4",
    "notification_day_5",
    "notification_day_10",
    "off",
    "on",
    "play",
    "privacy",
    "settings",
    "sound",
    "title",
    "directions",
    "contrast",
    "normal",
    "high",
    "all_solved",
    "share_copied",
};

// The 16 language codes of the table.
inline constexpr std::string_view kLanguageCodes[] = {"ar", "de", "en", "es", "fi", "fr", "hr", "id",
                                                      "it", "no", "pl", "pt", "ru", "sr", "sv", "tl"};

class Runtime;

// The language in force: a part of each runtime's game state.
struct TranslatorState {
  std::string code;                    // Translator_ISO_639
  const TextRecord* record = nullptr;  // Translator_Struct
  // False while the language file holds only the default this run's start wrote.
  bool chosen = true;
};
TranslatorState& translatorState(Runtime& runtime);

// The code of the current language. It is the code stored in "Translator_ISO_639.dat", except
// when that file names no language of the table (or has no "selected"): then the game shows
// English, this holds "en", and the file is kept as it is.
const std::string& Translator_ISO_639();
// The current language's record in the table; null until a language is loaded.
const TextRecord* Translator_Struct();

// The whole text table.
const TextTable& Translator_Source();

// At game start, before the first screen: the stored language, English (and a new language
// file) on the first start.
void Translator_init();
// Translator_init for `runtime`, and the current language's code as its state report
// "language" (the headless dump's key).
void installTranslator(Runtime& runtime);
// Makes `code` the current language (English when the table lacks it, with one log line).
void Translator_load(const std::string& code);
// Stores `code` as the player's choice and makes it current.
void Translator_setidiom(const std::string& code);
// Whether the language file holds a choice: false only while it holds the English that this
// run's start wrote for want of a readable file (a first start, or a damaged file set aside),
// which a cloud restore may replace with the language chosen on another device.
bool languageChosen();
// Sets Translator_ISO_639 from the language file.
void Translator_index();

// The key's text in the current language; none when the language lacks the key.
std::optional<std::string> Translator_lookup(std::string_view key);
// The same lookup for drawing code: "" when there is no text. Looked up again at every call,
// so a change of language shows in the next frame.
std::string Trans(std::string_view key);
