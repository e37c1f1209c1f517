/*
 * Turns the text of an input script into a list of InputLine records, one for each line that holds
 * more than blanks or a comment. The tick is parsed first; the rest is one window event, "-", or
 * key names. Ticks may not go backwards, so the list can be walked once from front to back. The
 * first bad line ends the reading, and the lines before it stay in the list.
 */
#include "input_script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/keyboard.h"

namespace {

bool ParseTick(const std::string& word, int* tick) {
  // Nine digits keep the value at or below 999999999, which fits a 32-bit int, so atoi cannot
  // overflow. A sign fails the digit test.
  if (word.empty() || word.size() > 9) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  *tick = std::atoi(word.c_str());
  return true;
}

bool ParseEvent(const std::string& word, InputEvent* event) {
  static const struct {
    const char* name;
    InputEvent event;
  } events[] = {{"!ESCAPE", InputEscape},
                {"!DEACTIVATE", InputDeactivate},
                {"!ACTIVATE", InputActivate},
                {"!CLOSE", InputClose}};
  for (const auto& e : events) {
    if (word == e.name) {
      *event = e.event;
      return true;
    }
  }
  return false;
}

int KeyCode(const std::string& word) {
  std::string upper;
  for (char c : word) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return platform::KeyCodeFromName(upper.c_str());
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<InputLine>* lines, std::string* error) {
  lines->clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  int lastTick = 0;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++number;
    std::string::size_type hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;

    InputLine line;
    if (!ParseTick(parts[0], &line.tick)) return fail("\"" + parts[0] + "\" is not a tick number");
    // Equal ticks pass, so a key line and several events can share one tick.
    if (line.tick < lastTick) {
      return fail("tick " + parts[0] + " comes before tick " + std::to_string(lastTick));
    }
    if (parts.size() < 2) return fail("no keys after the tick (\"-\" holds none)");
    if (parts[1][0] == '!') {
      if (!ParseEvent(parts[1], &line.event)) return fail("unknown window event \"" + parts[1] + "\"");
      if (parts.size() > 2) return fail("a window event stands alone on its line");
      line.isEvent = true;
    } else if (parts[1] == "-") {
      // The line is still stored, with no keys in it, which is how a script lets go of everything.
      if (parts.size() > 2) return fail("\"-\" holds no keys and stands alone");
    } else {
      for (std::size_t i = 1; i < parts.size(); ++i) {
        int code = KeyCode(parts[i]);
        if (code < 0 || code > 255) return fail("unknown key \"" + parts[i] + "\"");
        line.keys.push_back(code);
      }
    }
    lastTick = line.tick;
    lines->push_back(line);
  }
  return true;
}
