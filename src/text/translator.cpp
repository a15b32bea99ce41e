/*
 * Keeps the current language as a code plus a pointer into one static text table, so changing the
 * language copies no texts. Translator_init takes the code from the language file or writes the
 * default there, then Translator_load resolves it against the table. Lookups read the record that
 * load has set; before it the record is null and they find nothing.
 */
#include "text/translator.h"

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_files.h"
#include "text/text_data.h"

namespace {

constexpr char kFallback[] = "en";

TranslatorState& state() {
  return translatorState(rt());
}

// The code held in the language file, if the file holds one.
std::optional<std::string> storedCode() {
  auto map = rt().storage().loadMap(kLanguageFile);
  if (!map || !map->is_object()) return std::nullopt;
  auto it = map->find(kLanguageKey);
  if (it == map->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void saveCode(const std::string& code) {
  if (!rt().storage().saveMap(kLanguageFile, nlohmann::json{{kLanguageKey, code}}))
    rt().log("Translator: could not write " + std::string(kLanguageFile));
}

}  // namespace

TranslatorState& translatorState(Runtime& runtime) {
  return runtime.game().part<TranslatorState>();
}

const std::string& Translator_ISO_639() {
  return state().code;
}

const TextRecord* Translator_Struct() {
  return state().record;
}

const TextTable& Translator_Source() {
  // Built on first use and constant afterwards, so the record pointers held in TranslatorState
  // stay valid.
  static const TextTable table = [] {
    TextTable t;
    for (std::size_t i = 0; i < kEmbeddedTextCount; ++i) {
      const EmbeddedText& e = kEmbeddedTexts[i];
      t[std::string(e.code)][std::string(e.key)] = std::string(e.text);
    }
    return t;
  }();
  return table;
}

void Translator_init() {
  std::string code = kFallback;
  state().chosen = true;
  if (rt().storage().exists(kLanguageFile)) {
    // A file that names no language of the table stays as it is (a newer game may have
    // written it): the load below shows English meanwhile.
    auto stored = storedCode();
    code = stored ? *stored : std::string();
  } else {
    saveCode(code);
    // Only this branch clears the flag; Translator_setidiom sets it again.
    state().chosen = false;
  }
  Translator_load(code);
}

bool languageChosen() {
  return state().chosen;
}

void installTranslator(Runtime& runtime) {
  Translator_init();
  // The code is read when the report runs, not here, so `runtime` must outlive the report.
  runtime.addReport("language", [&runtime] { return nlohmann::ordered_json(translatorState(runtime).code); });
}

void Translator_load(const std::string& code) {
  const TextTable& table = Translator_Source();
  TranslatorState& s = state();
  auto it = table.find(code);
  if (it == table.end()) {
    rt().log(code.empty() ? "Translator: the language file names no language; showing English"
                          : "Translator: no texts for the language \"" + code + "\"; showing English");
    // at() throws on a missing key, so the table must contain "en".
    s.record = &table.at(kFallback);
    s.code = kFallback;
    return;
  }
  s.record = &it->second;
  // The language shown is the current one, also when the file holds another choice.
  s.code = code;
}

void Translator_setidiom(const std::string& code) {
  // The code is stored before the table is consulted: one the table lacks stays in the file while
  // Translator_load shows English.
  saveCode(code);
  state().chosen = true;
  state().code = code;
  Translator_load(code);
}

void Translator_index() {
  if (auto stored = storedCode()) state().code = *stored;
}

std::optional<std::string> Translator_lookup(std::string_view key) {
  const TextRecord* record = state().record;
  if (!record) return std::nullopt;
  // std::less<> lets the map compare a string_view directly, without building a string per lookup.
  auto it = record->find(key);
  if (it == record->end()) return std::nullopt;
  return it->second;
}

std::string Trans(std::string_view key) {
  return Translator_lookup(key).value_or(std::string());
}
