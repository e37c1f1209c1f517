// The replay runner's input file: per tick, the keys held from that tick on
// ("TICK KEY KEY ...", "-" for none) and window events delivered before
// that tick's frame ("TICK !ESCAPE", "!DEACTIVATE", "!ACTIVATE", "!CLOSE").
// "#" starts a comment; blank lines are skipped.
#pragma once
#include <string>
#include <vector>

enum InputEvent { InputEscape, InputDeactivate, InputActivate, InputClose };

struct InputLine {
  int tick = 0;
  bool isEvent = false;
  std::vector<int> keys;  // key lines: exactly the keys held
  InputEvent event = InputEscape;
};

// Reads the whole text. On a bad line answers false and sets error to a
// message naming the line number.
bool ParseInputScript(const std::string& text, std::vector<InputLine>* lines, std::string* error);
