#include "text/translator.h"

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_files.h"
#include "text/text_data.h"

std::string Translator_ISO_639;
const TextRecord* Translator_Struct = nullptr;

namespace {

constexpr char kFallback[] = "en";

// False while the language file holds only the default this run's start wrote.
bool chosen = true;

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

const TextTable& Translator_Source() {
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
  chosen = true;
  if (rt().storage().exists(kLanguageFile)) {
    // A file that names no language of the table stays as it is (a newer game may have
    // written it): the load below shows English meanwhile.
    auto stored = storedCode();
    code = stored ? *stored : std::string();
  } else {
    saveCode(code);
    chosen = false;
  }
  Translator_load(code);
}

bool languageChosen() {
  return chosen;
}

void installTranslator(Runtime& runtime) {
  Translator_init();
  runtime.addReport("language", [] { return nlohmann::ordered_json(Translator_ISO_639); });
}

void Translator_load(const std::string& code) {
  const TextTable& table = Translator_Source();
  auto it = table.find(code);
  if (it == table.end()) {
    rt().log(code.empty() ? "Translator: the language file names no language; showing English"
                          : "Translator: no texts for the language \"" + code + "\"; showing English");
    Translator_Struct = &table.at(kFallback);
    Translator_ISO_639 = kFallback;
    return;
  }
  Translator_Struct = &it->second;
  // The language shown is the current one, also when the file holds another choice.
  Translator_ISO_639 = code;
}

void Translator_setidiom(const std::string& code) {
  saveCode(code);
  chosen = true;
  Translator_ISO_639 = code;
  Translator_load(code);
}

void Translator_index() {
  if (auto stored = storedCode()) Translator_ISO_639 = *stored;
}

std::optional<std::string> Translator_lookup(std::string_view key) {
  if (!Translator_Struct) return std::nullopt;
  auto it = Translator_Struct->find(key);
  if (it == Translator_Struct->end()) return std::nullopt;
  return it->second;
}

std::string Trans(std::string_view key) {
  return Translator_lookup(key).value_or(std::string());
}
