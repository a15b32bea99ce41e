// zerindel-figures: the figure table, the compact figure text and the solver from the shell.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "figures/diagnostics.h"
#include "figures/figure_export.h"
#include "figures/figure_json.h"
#include "figures/figure_lint.h"
#include "figures/figure_record.h"
#include "figures/figure_table.h"
#include "figures/solution_check.h"
#include "figures/solver.h"
#include "platform/core/numbers.h"

namespace {

constexpr const char* kUsage =
    "usage: zerindel-figures decode SOURCE | encode [--fractions] [--clipboard] [--solve] FILE|-"
    " | solve [--first] SOURCE | check ID | order | lint [TABLE ORDER]";

// Debug lines go to stderr, except while solving, when the solver's lines are the output.
class CliDiagnostics final : public figures::Diagnostics {
 public:
  // solve switches this to stdout for the length of the search. Messages ignore it and stay on
  // stderr.
  std::FILE* logTo = stderr;
  void logLine(std::string_view line) override { write(logTo, line); }
  void message(std::string_view text) override { write(stderr, text); }

 private:
  static void write(std::FILE* to, std::string_view text) {
    // Written by length, because a string_view need not end in a zero byte.
    std::fwrite(text.data(), 1, text.size(), to);
    std::fputc('\n', to);
  }
};

// Tells a script that the output is there but incomplete, unlike 1, where the command failed.
// encode and solve return it after they have printed their answer.
constexpr int kGaveUp = 3;

int usage() {
  std::cerr << kUsage << "\n";
  return 2;
}

constexpr const char* kHelp =
    "Usage: zerindel-figures COMMAND [ARGUMENTS]\n"
    "Works on the figure table of the game Zerindel from the command line.\n"
    "\n"
    "Commands:\n"
    "  decode SOURCE        print the figure record of SOURCE (a figure id, a table line or\n"
    "                       compact figure text) as JSON\n"
    "  encode [--table] [--solve] FILE|-\n"
    "                       write a figure record as compact figure text\n"
    "  solve [--first] SOURCE\n"
    "                       print the solutions of a figure (the first one with --first)\n"
    "  check ID             check the stored solution of figure ID\n"
    "  order                print the level order\n"
    "  lint [TABLE ORDER]   check the figure table and the level order\n"
    "  --help               show this help and exit\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  the figure, the file or the check failed\n"
    "  2  a bad command line\n"
    "  3  the solver gave up at its bound: the answer printed is what it found before\n";

// Empty input is a success with an empty string; nullopt means that the file could not be opened.
// Bytes are kept as they are, line ends included.
std::optional<std::string> readAll(const std::string& path) {
  if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drops white space at both ends, so "12\\n" from a pipe becomes "12" and blank text becomes
// empty. The cast to unsigned char matters: isspace is undefined for the negative values a plain
// char can have with non-ASCII bytes.
std::string trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

// Prints the reason for a failure itself, so callers only have to return 1.
std::optional<figures::FigureRecord> loadSource(const std::string& source) {
  std::string text = source;
  // Only piped text is trimmed, since a shell pipe usually ends it with a newline that is no part
  // of the source. An argument is passed on as typed.
  if (source == "-") text = trimmed(readAll("-").value_or(""));
  auto record = figures::loadFigureSource(text);
  if (!record)
    std::cerr << "zerindel-figures: no figure record for " << (source == "-" ? "standard input" : source)
              << "\n";
  return record;
}

int decode(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage();
  auto record = loadSource(args[0]);
  if (!record) return 1;
  std::cout << figures::figureToJson(*record).dump() << "\n";
  return 0;
}

// The record form decode prints (positions in the table's fixed point, 10000 the side) or,
// with --fractions, an export record as the creator builds it (0.5 the middle); out comes the
// compact figure text, in table form unless --clipboard asks for the quoted form. So
// `decode N | encode -` gives back the table's text of figure N.
int encode(const std::vector<std::string>& args) {
  bool clipboard = false, solve = false, fractions = false;
  std::optional<std::string> file;
  for (const auto& arg : args) {
    if (arg == "--table") {
      // Also undoes an earlier --clipboard: the last of the two on the line wins.
      clipboard = false;  // the default; kept for the commands that name it
    } else if (arg == "--clipboard") {
      clipboard = true;
    } else if (arg == "--solve") {
      solve = true;
    } else if (arg == "--fractions") {
      fractions = true;
    } else if (!file && (arg == "-" || !arg.starts_with("-"))) {
      // A lone "-" is standard input. Other words that start with a dash are taken for options,
      // and a second file name falls through to the usage error.
      file = arg;
    } else {
      return usage();
    }
  }
  if (!file) return usage();
  auto text = readAll(*file);
  if (!text) {
    std::cerr << "zerindel-figures: cannot read " << *file << "\n";
    return 1;
  }
  auto json = figures::readFigureJson(*text);
  if (!json) {
    std::cerr << "zerindel-figures: the record is not JSON\n";
    return 1;
  }
  // Valid JSON can still be no figure; the fault then says what is wrong with the record.
  auto parse = figures::figureFromJson(*json);
  if (!parse.record) {
    std::cerr << "zerindel-figures: record: " << parse.fault << "\n";
    return 1;
  }
  figures::ExportRecord record;
  if (fractions) {
    // Positions are already in the export's scale here and are copied unchanged. The other branch
    // leaves the conversion from the table's scale to exportFromFigure.
    for (const auto& [key, node] : parse.record->nodes) record.nodes[key] = {node.X, node.Y};
    record.edges = parse.record->edges;
    record.fix = parse.record->fix;
  } else {
    record = figures::exportFromFigure(*parse.record);
  }
  // An export always carries the first solution; a record without one gets it here.
  const bool complete = !(solve || !parse.record->hasFix) || figures::fillFix(record);
  // Printed even when the solver gave up, so the text is not lost; the message and the exit status
  // tell the caller that its fix is empty.
  std::cout << figures::encodeFigure(record,
                                     clipboard ? figures::TextForm::Clipboard : figures::TextForm::Table)
            << "\n";
  if (!complete) {
    std::cerr << "zerindel-figures: the solver gave up at its bound: the fix is left empty\n";
    return kGaveUp;
  }
  return 0;
}

int solve(const std::vector<std::string>& args, CliDiagnostics& sink) {
  bool first = false;
  std::optional<std::string> source;
  for (const auto& arg : args) {
    if (arg == "--first" && !first) {
      first = true;
    } else if (!source) {
      source = arg;
    } else {
      return usage();
    }
  }
  if (!source) return usage();
  auto record = loadSource(*source);
  if (!record) return 1;
  // Switched only after the source has loaded, so lines logged while loading stay out of the
  // output. stdout and cout are synchronized by default, so the solver's lines come before the
  // answer printed below.
  sink.logTo = stdout;
  figures::PathSearch search(figures::solverEdges(*record), first, false);
  // The largest possible allowance, so one call is meant to carry the search to its end or to the
  // solver's own bound. cutOff below tells which of the two it was.
  search.advance(std::numeric_limits<std::uint64_t>::max());
  const auto& results = search.results();
  sink.logTo = stderr;
  // A figure without a solution prints as an empty sequence; front() on an empty list would be
  // undefined.
  if (first)
    std::cout << figures::sequenceToText(results.empty() ? figures::Sequence{} : results.front()) << "\n";
  else
    std::cout << figures::resultsToText(results) << "\n";
  if (search.cutOff()) {
    std::cerr << "zerindel-figures: the solver gave up after " << search.positions()
              << " positions: the answer is incomplete\n";
    return kGaveUp;
  }
  return 0;
}

int check(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage();
  const std::string& id = args[0];
  // One leading minus is allowed: "-5" leaves "5", while "-" alone leaves nothing and is a usage
  // error, as are "+5" and "5a".
  std::string_view digits = std::string_view(id).substr(id.starts_with('-') ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return usage();
  // A number too large for an int is no table id either.
  auto n = parseWholeNumber(id, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // The number is looked at only when it parsed, so an id outside the range of int prints false
  // without a lookup.
  bool solved = n && figures::confirmIfSolved(static_cast<int>(*n));
  std::cout << (solved ? "true" : "false") << "\n";
  return 0;
}

int order(const std::vector<std::string>& args) {
  if (!args.empty()) return usage();
  std::cout << figures::sequenceToText(figures::Figures_Order_Array()) << "\n";
  return 0;
}

// Blank lines are kept, so a line's index still matches its place in the file: "a\\n\\nb\\n" gives
// three entries. The final newline adds no fourth one.
std::vector<std::string> tableLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    // getline removes only the newline, so a file with Windows line ends would leave a carriage
    // return on each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Without arguments it checks the compiled-in figures; with two it checks a table file and an
// order file. A single argument is a usage error.
int lint(const std::vector<std::string>& args) {
  std::vector<std::string> problems;
  size_t figuresChecked = 0;
  if (args.empty()) {
    problems = figures::lintCompiledFigures();
    figuresChecked = static_cast<size_t>(figures::kFigureCount);
  } else if (args.size() == 2) {
    auto table = readAll(args[0]);
    auto orderText = readAll(args[1]);
    // Both files are tried before giving up, so one run reports both when neither can be read. The
    // figure count then stays 0, as in "lint: 2 problems in 0 figures".
    if (!table) problems.push_back("table: cannot read " + args[0]);
    if (!orderText) problems.push_back("order: cannot read " + args[1]);
    if (table && orderText) {
      auto lines = tableLines(*table);
      figuresChecked = lines.size();
      problems = figures::lintFigures(lines, *orderText);
    }
  } else {
    return usage();
  }
  for (const auto& problem : problems) std::cout << problem << "\n";
  // The summary follows the problems even when there are none: 0 reads "no problems", 1 reads "1
  // problem".
  std::cout << "lint: " << (problems.empty() ? std::string("no") : std::to_string(problems.size()))
            << (problems.size() == 1 ? " problem" : " problems") << " in " << figuresChecked << " figures\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CliDiagnostics sink;
  // Installed before a command runs, so that what the library says while loading or solving goes
  // through the sink.
  figures::setDiagnostics(&sink);
  if (argc < 2) return usage();
  std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::cout << kHelp;
    return 0;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  int code = 2;
  if (command == "decode") {
    code = decode(args);
  } else if (command == "encode") {
    code = encode(args);
  } else if (command == "solve") {
    code = solve(args, sink);
  } else if (command == "check") {
    code = check(args);
  } else if (command == "order") {
    code = order(args);
  } else if (command == "lint") {
    code = lint(args);
  } else {
    code = usage();
  }
  std::cout.flush();
  // The sink is a local of main, so after a command the library has to let go of its pointer
  // before the sink is destroyed.
  figures::setDiagnostics(nullptr);
  return code;
}
