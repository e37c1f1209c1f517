// The one command-line reader: options from a table, operands after them,
// and the usage text made from the same table.
#include "game/app/arguments.h"

#include <cstdio>

#include "game/app/version.h"

// Turns a program's command line into option values and operands, and makes its help text from the
// same table, so that what is accepted and what is printed stay in step. ReadArguments is the
// outer call: it runs ParseArguments, then either lets the program go on or prints help, version
// or an error and answers an exit code. ParseArguments hands each option's value to that option's
// own set function as it meets it, and collects the operands for the end. ArgumentsUsage lays out
// the usage lines itself and leaves running text to Wrap.
const char* const NadirVersion = NADIR_VERSION;

namespace {

constexpr std::size_t Width = 80;
constexpr std::size_t HelpColumn = 24;

// Adds text to out word by word, breaking lines before Width; the first
// line starts at column `at` (already written), the others at `indent`.
void Wrap(std::string* out, const std::string& text, std::size_t at, std::size_t indent) {
  std::size_t column = at;
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // The 1 is the space before the word. A word longer than the line is never split: with first
    // set it is written whole and runs past Width.
    if (!first && column + 1 + word.size() > Width) {
      *out += "\n" + std::string(indent, ' ');
      column = indent;
      first = true;
    }
    if (!first) {
      *out += " ";
      ++column;
    }
    *out += word;
    column += word.size();
    first = false;
  }
  *out += "\n";
}

std::string OptionWord(const ArgumentOption& option) {
  std::string word = option.name;
  if (option.value) word += std::string(" ") + option.value;
  return word;
}

// These two rows serve the help text alone. ParseArguments answers both words before it searches
// the table, so no set function is called on them.
const ArgumentOption HelpOption{"--help", nullptr, "", "print this text and stop", nullptr};
const ArgumentOption VersionOption{"--version", nullptr, "", "print the version and stop", nullptr};

}  // namespace

ArgumentsOutcome ParseArguments(const ArgumentProgram& program, int argc, const char* const* argv,
                                std::vector<std::string>* operands, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return ArgumentsBad;
  };
  bool help = false;
  bool version = false;
  bool optionsEnded = false;
  std::vector<std::string> found;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone "-" and an empty argument count as operands, as does everything after "--". Options
    // and operands may be mixed in any order before that.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      found.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      help = true;
      continue;
    }
    if (arg == "--version") {
      version = true;
      continue;
    }
    std::string value;
    bool inlineValue = false;
    const std::string::size_type equals = arg.find('=');
    // Split at the first "=", so "--data=a=b" gives the value "a=b". A short option is not split.
    // inlineValue tells "--data=", an empty value, from "--data", which takes the next argument.
    if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
      inlineValue = true;
    }
    const ArgumentOption* option = nullptr;
    for (const ArgumentOption& o : program.options) {
      if (arg == o.name) option = &o;
    }
    if (option == nullptr) return fail("unknown option " + arg);
    if (option->value == nullptr) {
      if (inlineValue) return fail(arg + " takes no value");
    } else if (!inlineValue && option->value[0] == '[') {
      // An optional value ("[PORT]") is the next argument only when it is a number.
      if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') value = argv[++i];
    } else if (!inlineValue) {
      if (i + 1 >= argc) return fail(arg + " needs " + option->needs);
      // The next argument is taken whatever it looks like, even if it starts with "-".
      value = argv[++i];
    }
    // Values are set while the line is still being read, so a later error, or --help, leaves the
    // earlier ones already set. An option without a value gets an empty string here.
    if (!option->set(value)) return fail(arg + " needs " + option->needs + ", not '" + value + "'");
  }
  // --help and --version win over anything else on the line.
  if (help) return ArgumentsHelp;
  // Answered before the operands are counted, so neither word needs the operands a normal run
  // requires. A bad option has already returned from the loop above.
  if (version) return ArgumentsVersion;
  if (found.size() < program.minOperands) {
    std::string forms;
    for (const std::string& form : program.forms) forms += (forms.empty() ? "" : " or ") + form;
    return fail("missing arguments: " + std::string(program.name) + " " + forms);
  }
  if (found.size() > program.maxOperands) {
    // Names the first operand too many: with a maximum of 1, "a b c" reports "b".
    return fail("unexpected argument " + found[program.maxOperands]);
  }
  if (operands) *operands = found;
  return ArgumentsGoOn;
}

std::string ArgumentsUsage(const ArgumentProgram& program) {
  const std::string head = std::string("usage: ") + program.name;
  std::string out;
  std::vector<std::string> forms = program.forms;
  // One empty form keeps the loop below running once, so the options are printed for a program
  // without operands too.
  if (forms.empty()) forms.push_back("");
  for (std::size_t f = 0; f < forms.size(); ++f) {
    // Later forms line up under the first: "usage: " is seven columns.
    const std::string line = f == 0 ? head : std::string("       ") + program.name;
    std::string words;
    if (f == 0) {
      for (const ArgumentOption& o : program.options) {
        words += (words.empty() ? "" : " ") + std::string("[") + OptionWord(o) + "]" + (o.repeats ? "..." : "");
      }
      words += std::string(words.empty() ? "" : " ") + "[--help] [--version]";
    }
    if (!forms[f].empty()) words += (words.empty() ? "" : " ") + forms[f];
    // Break only between bracketed words, so that "[--data DIR]" stays whole.
    out += line;
    std::size_t column = line.size();
    std::size_t start = 0;
    while (start < words.size()) {
      std::size_t end = start;
      if (words[start] == '[') {
        // To its own closing bracket: "[--host [PORT]]" is one word.
        int depth = 0;
        for (end = start; end < words.size(); ++end) {
          if (words[end] == '[') ++depth;
          if (words[end] == ']' && --depth == 0) break;
        }
        // One past the closing bracket; a bracket that is never closed takes the rest of the text.
        end = end == words.size() ? end : end + 1;
        while (end < words.size() && words[end] == '.') ++end;
      } else {
        end = words.find(' ', start);
        if (end == std::string::npos) end = words.size();
      }
      const std::string word = words.substr(start, end - start);
      start = end + 1;
      // At column 70 a word of 9 characters ends exactly at 80 and stays; one of 10 moves to the
      // next line.
      if (column + 1 + word.size() > Width) {
        out += "\n" + std::string(line.size(), ' ');
        column = line.size();
      }
      out += " " + word;
      column += 1 + word.size();
    }
    out += "\n";
  }
  if (!program.summary.empty()) {
    out += "\n";
    Wrap(&out, program.summary, 0, 0);
  }
  out += "\n";
  std::vector<const ArgumentOption*> all;
  for (const ArgumentOption& o : program.options) all.push_back(&o);
  all.push_back(&HelpOption);
  all.push_back(&VersionOption);
  for (const ArgumentOption* o : all) {
    std::string name = "  " + OptionWord(*o);
    // At least two spaces must part name and help: a name of up to 22 characters, indent included,
    // is padded to 24, a longer one gets a line to itself.
    if (name.size() + 2 > HelpColumn) {
      out += name + "\n" + std::string(HelpColumn, ' ');
    } else {
      name.resize(HelpColumn, ' ');
      out += name;
    }
    Wrap(&out, o->help, HelpColumn, HelpColumn);
  }
  for (const std::string& note : program.notes) {
    out += "\n";
    Wrap(&out, note, 0, 0);
  }
  return out;
}

std::string VersionText(const char* name) {
  return std::string(name) + " " + NadirVersion +
         "\nCopyright (c) 2026-2027 The Nadir Blaze developers; the MIT licence.\n";
}

int UsageError(const char* name, const std::string& why) {
  std::fprintf(stderr, "%s: %s (try --help)\n", name, why.c_str());
  return ExitUsage;
}

// ArgumentsRun means the program should go on; any other answer is its exit code. Help and version
// go to standard output, errors to standard error.
int ReadArguments(const ArgumentProgram& program, int argc, const char* const* argv,
                  std::vector<std::string>* operands) {
  std::string why;
  switch (ParseArguments(program, argc, argv, operands, &why)) {
    case ArgumentsGoOn:
      return ArgumentsRun;
    case ArgumentsHelp:
      std::fputs(ArgumentsUsage(program).c_str(), stdout);
      return 0;
    case ArgumentsVersion:
      std::fputs(VersionText(program.name).c_str(), stdout);
      return 0;
    case ArgumentsBad:
      break;
  }
  return UsageError(program.name, why);
}
