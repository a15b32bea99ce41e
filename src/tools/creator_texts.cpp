/*
 * Holds the creator's texts in several languages and builds a message from them. A call picks the
 * row of a language code, falling back to English, takes the pattern at the text's index in that
 * row and replaces its numbered placeholders with the caller's values. The table is constant and
 * no state is kept between calls.
 */
#include "tools/creator_texts.h"

#include <array>

#include "text/translator.h"

namespace {

// Sizes every row of the table. A row with more texts than this does not compile, but a shorter
// one does: its last entries are then empty views, which show as blank text.
constexpr size_t kCount = std::size(kCreatorTexts);

// A text is found by its position alone, so a new or moved CreatorText entry needs the same change
// in each row. The views point at string literals, which last as long as the program.
struct Language {
  std::string_view code;
  std::array<std::string_view, kCount> texts;  // in the order of CreatorText
};

// Slavic languages give the count after a colon, so no number needs its own plural form.
constexpr Language kLanguages[] = {
    {"ar",
     {"جارٍ الحل…", "جارٍ التصدير…", "البداية {0} من {1} · المواضع: {2}", "إيقاف (Esc)",
      "توقف البحث (المواضع: {0}). الحلول حتى الآن: {1}",
      "توقف البحث (المواضع: {0}). لم يُعثر على حل حتى الآن.", "توقف البحث (المواضع: {0}): صُدِّر الشكل بلا حل."}},
    {"de",
     {"Löse …", "Exportiere …", "Start {0} von {1} · {2} Stellungen", "Stopp (Esc)",
      "Suche nach {0} Stellungen abgebrochen. Bisherige Lösungen: {1}",
      "Suche nach {0} Stellungen abgebrochen. Bisher keine Lösung gefunden.",
      "Suche nach {0} Stellungen abgebrochen: ohne Lösung exportiert."}},
    {"en",
     {"Solving…", "Exporting…", "Start {0} of {1} · {2} positions", "Stop (Esc)",
      "Search cut off after {0} positions. Solutions so far: {1}",
      "Search cut off after {0} positions. No solution found so far.",
      "Search cut off after {0} positions: exported without a solution."}},
    {"es",
     {"Resolviendo…", "Exportando…", "Inicio {0} de {1} · {2} posiciones", "Detener (Esc)",
      "Búsqueda cortada tras {0} posiciones. Soluciones hasta ahora: {1}",
      "Búsqueda cortada tras {0} posiciones. Ninguna solución hasta ahora.",
      "Búsqueda cortada tras {0} posiciones: exportada sin solución."}},
    {"fi",
     {"Ratkaistaan…", "Viedään…", "Aloitus {0}/{1} · {2} asemaa", "Pysäytä (Esc)",
      "Haku keskeytettiin {0} aseman jälkeen. Ratkaisut tähän asti: {1}",
      "Haku keskeytettiin {0} aseman jälkeen. Ratkaisua ei ole vielä löytynyt.",
      "Haku keskeytettiin {0} aseman jälkeen: viety ilman ratkaisua."}},
    {"fr",
     {"Résolution…", "Exportation…", "Départ {0} sur {1} · {2} positions", "Arrêter (Échap)",
      "Recherche interrompue après {0} positions. Solutions trouvées : {1}",
      "Recherche interrompue après {0} positions. Aucune solution trouvée pour l’instant.",
      "Recherche interrompue après {0} positions : exportée sans solution."}},
    {"hr",
     {"Rješavanje…", "Izvoz…", "Početak {0} od {1} · položaja: {2}", "Zaustavi (Esc)",
      "Traženje prekinuto (položaja: {0}). Dosadašnja rješenja: {1}",
      "Traženje prekinuto (položaja: {0}). Zasad nema rješenja.",
      "Traženje prekinuto (položaja: {0}): izvezeno bez rješenja."}},
    {"id",
     {"Menyelesaikan…", "Mengekspor…", "Awal {0} dari {1} · {2} posisi", "Hentikan (Esc)",
      "Pencarian dihentikan setelah {0} posisi. Solusi sejauh ini: {1}",
      "Pencarian dihentikan setelah {0} posisi. Belum ada solusi.",
      "Pencarian dihentikan setelah {0} posisi: diekspor tanpa solusi."}},
    {"it",
     {"Risoluzione…", "Esportazione…", "Partenza {0} di {1} · {2} posizioni", "Ferma (Esc)",
      "Ricerca interrotta dopo {0} posizioni. Soluzioni finora: {1}",
      "Ricerca interrotta dopo {0} posizioni. Nessuna soluzione finora.",
      "Ricerca interrotta dopo {0} posizioni: esportata senza soluzione."}},
    {"no",
     {"Løser …", "Eksporterer …", "Start {0} av {1} · {2} stillinger", "Stopp (Esc)",
      "Søket ble avbrutt etter {0} stillinger. Løsninger så langt: {1}",
      "Søket ble avbrutt etter {0} stillinger. Ingen løsning funnet ennå.",
      "Søket ble avbrutt etter {0} stillinger: eksportert uten løsning."}},
    {"pl",
     {"Rozwiązywanie…", "Eksportowanie…", "Start {0} z {1} · pozycji: {2}", "Zatrzymaj (Esc)",
      "Przerwano szukanie (pozycji: {0}). Dotychczasowe rozwiązania: {1}",
      "Przerwano szukanie (pozycji: {0}). Na razie brak rozwiązania.",
      "Przerwano szukanie (pozycji: {0}): wyeksportowano bez rozwiązania."}},
    {"pt",
     {"Resolvendo…", "Exportando…", "Início {0} de {1} · {2} posições", "Parar (Esc)",
      "Busca interrompida após {0} posições. Soluções até agora: {1}",
      "Busca interrompida após {0} posições. Nenhuma solução até agora.",
      "Busca interrompida após {0} posições: exportado sem solução."}},
    {"ru",
     {"Решение…", "Экспорт…", "Старт {0} из {1} · позиций: {2}", "Стоп (Esc)",
      "Поиск прерван (позиций: {0}). Решения на данный момент: {1}",
      "Поиск прерван (позиций: {0}). Решение пока не найдено.",
      "Поиск прерван (позиций: {0}): экспортировано без решения."}},
    {"sr",
     {"Решавање…", "Извоз…", "Почетак {0} од {1} · положаја: {2}", "Заустави (Esc)",
      "Претрага прекинута (положаја: {0}). Досадашња решења: {1}",
      "Претрага прекинута (положаја: {0}). Још нема решења.",
      "Претрага прекинута (положаја: {0}): извезено без решења."}},
    {"sv",
     {"Löser …", "Exporterar …", "Start {0} av {1} · {2} ställningar", "Stoppa (Esc)",
      "Sökningen avbröts efter {0} ställningar. Lösningar hittills: {1}",
      "Sökningen avbröts efter {0} ställningar. Ingen lösning hittills.",
      "Sökningen avbröts efter {0} ställningar: exporterad utan lösning."}},
    {"tl",
     {"Nilulutas…", "Ine-export…", "Simula {0} ng {1} · {2} posisyon", "Ihinto (Esc)",
      "Itinigil ang paghahanap matapos ang {0} posisyon. Mga solusyon sa ngayon: {1}",
      "Itinigil ang paghahanap matapos ang {0} posisyon. Wala pang solusyon.",
      "Itinigil ang paghahanap matapos ang {0} posisyon: na-export nang walang solusyon."}},
};

// Codes are compared exactly: "de" finds German, while "DE" or "de-AT" matches no row and gets
// English. The reference points into the constant table, so it stays valid after the return.
const Language& languageOf(std::string_view code) {
  for (const Language& l : kLanguages)
    if (l.code == code) return l;
  // English is looked up by its code rather than by a fixed index, so rows can be added or
  // reordered freely.
  for (const Language& l : kLanguages)
    if (l.code == "en") return l;
  // Reached only if the table has no "en" row; it gives the function a result on every path.
  return kLanguages[0];
}

}  // namespace

// Placeholders name a value by number, not by order of appearance, so a translation may put {1}
// before {0} or repeat one. Callers must therefore pass the values in the same order for all
// languages.
std::string creatorTextIn(std::string_view language, CreatorText text,
                          const std::vector<std::string>& values) {
  // The index is not checked, so text has to be a real CreatorText entry below kCount.
  const std::string_view pattern = languageOf(language).texts[static_cast<size_t>(text)];
  std::string out;
  // The walk goes byte by byte, which is fine for UTF-8: the bytes of a multi-byte letter are
  // never equal to a brace or a digit, so such letters are copied through whole.
  for (size_t i = 0; i < pattern.size(); ++i) {
    // {n}: the n-th value, when there is one; anything else stands as it is.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
        pattern[i + 1] <= '9') {
      // One digit is all a placeholder can hold, so a pattern can reach values 0 to 9 and no more.
      const size_t n = static_cast<size_t>(pattern[i + 1] - '0');
      // With too few values the placeholder stays visible: the brace is copied below, and the next
      // two rounds copy the digit and the closing brace.
      if (n < values.size()) {
        // The value goes straight to the output and is not scanned again, so braces inside it stay
        // as they are.
        out += values[n];
        // Together with the loop's own step this passes all three characters. In "Start {0} of
        // {1}" the first brace is at index 6, i becomes 8, and the next round begins at 9, the
        // space after the placeholder.
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

// The language is asked for on each call. The search panel stores its title and button label when
// it is created but builds its progress line on every draw, so after a language change only that
// line would follow.
std::string creatorText(CreatorText text, const std::vector<std::string>& values) {
  return creatorTextIn(Translator_ISO_639(), text, values);
}
