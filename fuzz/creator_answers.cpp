// The figure creator's dialog answers, whatever an author types: the input is a list of answers,
// each led by one byte that picks the dialog it answers (export, load, colour, delete, or the
// circle tool's two number dialogs) and whether it is confirmed or cancelled. The creator
// survives every answer with a figure it can still export and solve: every edge joins two nodes
// that exist, node numbers stay unique, and the clipboard's export reads back as a figure.
#include <set>
#include <string>

#include "app/screen_table.h"
#include "figures/compact_text.h"
#include "figures/figure_json.h"
#include "fuzz_check.h"
#include "platform/core/input.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/headless_driver.h"
#include "tools/creator.h"

namespace {

// Answers are separated by this byte; an answer may hold any other byte, a newline included.
constexpr char kSeparator = '\0';

void checkFigure(HeadlessDriver& d) {
  Runtime& r = d.runtime();
  FUZZ_CHECK(r.count<Creator_Controller>() == 1, "the creator is still there");
  std::set<int> numbers;
  for (Creator_Node* n : r.each<Creator_Node>())
    FUZZ_CHECK(numbers.insert(n->ind).second, "unique node numbers");
  for (Creator_Edge* e : r.each<Creator_Edge>()) {
    FUZZ_CHECK(e->p1_ins && e->p2_ins, "an edge has both its nodes");
    FUZZ_CHECK(e->p1_ins->alive() && e->p2_ins->alive(), "an edge never outlives its nodes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(fuzzText(data, size));
  HeadlessOptions o;
  o.draw = false;
  o.quietLog = true;
  o.config = "Desktop";
  o.os = "windows";
  HeadlessDriver d(o, registerScreens, "Room_Creator");
  d.frames(2);
  // A small figure to work on: three nodes and two edges, one of them one-way.
  d.press(300, 700), d.frames(1), d.release(300, 700), d.frames(1);
  d.press(700, 700), d.frames(1), d.release(700, 700), d.frames(1);
  d.press(500, 1100), d.frames(1), d.release(500, 1100), d.frames(1);
  d.mouse(300, 700), d.press(300, 700), d.frames(1), d.mouse(700, 700), d.frames(1), d.release(700, 700);
  d.frames(1);
  d.mouse(700, 700), d.rpress(700, 700), d.frames(1), d.mouse(500, 1100), d.frames(1), d.rrelease(500, 1100);
  d.frames(1);

  std::size_t at = 0;
  int answers = 0;
  while (at < input.size() && answers < 64) {
    const unsigned char pick = static_cast<unsigned char>(input[at++]);
    std::size_t end = input.find(kSeparator, at);
    if (end == std::string::npos) end = input.size();
    const std::string answer = input.substr(at, end - at);
    at = end + 1;
    ++answers;
    const bool confirm = (pick & 0x80u) == 0;
    switch (pick % 5) {
      case 0:
        d.key('S');
        break;
      case 1:
        d.key('L');
        break;
      case 2:
        d.key('C');
        break;
      case 3:
        d.keyDown(kKeyShift);
        d.key('D');
        break;
      case 4: {
        // The circle tool asks its two number dialogs at once and waits for both; the answer's
        // first line goes to the first, its second line to the second.
        std::string second = answer;
        const std::size_t split = answer.find('\n');
        if (split != std::string::npos) second = answer.substr(split + 1);
        int asked = 0;
        d.dialogs().nextScriptedAnswer = [&]() -> std::optional<std::string> {
          // An answer out of range is asked again: the author gives up after the two answers.
          ++asked;
          if (!confirm || asked > 2) return std::nullopt;
          return asked == 1 ? answer.substr(0, split) : second;
        };
        d.mouse(540, 900);
        d.key('Z');
        d.frames(2);
        d.dialogs().nextScriptedAnswer = nullptr;
        // A press places the circle's nodes, and Z again ends the tool.
        d.press(540, 900), d.frames(1), d.release(540, 900), d.frames(1);
        d.key('Z');
        break;
      }
    }
    d.frames(1);
    if (pick % 5 == 3) d.keyUp(kKeyShift);
    if (pick % 5 != 4) {
      if (confirm)
        d.answer(answer);
      else
        d.cancel();
    }
    d.frames(2);
    checkFigure(d);
  }
  // What the creator holds now exports as a figure that reads back, node for node.
  d.key('S');
  d.frames(1);
  d.answer("Figure01");
  d.frames(2);
  checkFigure(d);
  // Coordinates keep their leading zeros in the export: the figures' own reader takes them.
  const nlohmann::json exported =
      figures::readFigureJson(figures::StringToText(figures::Data_Decode(d.clipboard().value)))
          .value_or(nlohmann::json());
  FUZZ_CHECK(exported.is_object() && exported.contains("nodes") && exported.contains("edges"),
             "the export reads back");
  FUZZ_CHECK(exported["nodes"].size() == static_cast<std::size_t>(d.runtime().count<Creator_Node>()),
             "every node");
  FUZZ_CHECK(exported["edges"].size() == static_cast<std::size_t>(d.runtime().count<Creator_Edge>()),
             "every edge");
  return 0;
}
