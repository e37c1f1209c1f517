// The trace line: JSON written by hand, in a fixed order of fields.
#include "game/playback/trace_writer.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <version>
#include <vector>

#include "engine/graphics/activity_log.h"
#include "game/playback/playback.h"
#include "game/app/game.h"
#include "game/screens/help_screen.h"
#include "game/screens/options_screen.h"
#include "game/screens/title_menu.h"
#include "game/enemies/enemy.h"
#include "game/objects/coin.h"
#include "game/objects/item_box.h"
#include "game/objects/player_ship.h"
#include "game/scores/score_screen.h"
#include "game/stage/stage.h"

namespace {

// Shortest text that reads back as the same double.
void AppendNumber(std::string& out, double value) {
  // The shortest form of a double takes far fewer than 64 characters, so the result's error code
  // is not looked at.
  char buffer[64];
#if defined(__cpp_lib_to_chars)
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end pointer must mark how much to append.
  out.append(buffer, result.ptr);
#else
  // A library without the shortest form (the browser build's): the fewest
  // significant digits that read back the same.
  for (int digits = 1; digits <= 17; ++digits) {
    // For 12.25 the tries give 1e+01, 12, 12.2 and then 12.25, which reads back equal and ends the
    // loop. Seventeen digits are enough for any finite double.
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  out += buffer;
#endif
}

// The two overloads are told apart by argument type alone; Int and Double of JsonObject fix that
// type, so a whole-number field cannot slip into the floating-point form.
void AppendNumber(std::string& out, long long value) { out += std::to_string(value); }

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  // The bytes are read unsigned: as negative chars, the bytes of UTF-8 text would count as below
  // 0x20 and be escaped one by one.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Writes "key":value pairs with the commas between them.
class JsonObject {
 public:
  // The braces follow the object's lifetime: this one opens it and the destructor closes it. A
  // nested object must therefore be destroyed before its parent gets the next key, which is why
  // some are put in a block of their own.
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  // Returns the output string, and the caller must append exactly one JSON value to it before
  // asking for another key.
  std::string& Key(const char* key) {
    if (!first_) out_ += ',';
    first_ = false;
    AppendString(out_, key);
    out_ += ':';
    return out_;
  }
  void Int(const char* key, long long value) { AppendNumber(Key(key), value); }
  void Double(const char* key, double value) { AppendNumber(Key(key), value); }
  void Text(const char* key, const std::string& value) { AppendString(Key(key), value); }

 private:
  std::string& out_;
  bool first_ = true;
};

std::string Strings(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    AppendString(out, items[i]);
  }
  out += ']';
  return out;
}

// Calls emit(object, entry) for each object of the list, head first.
template <typename Emit>
void AppendList(std::string& out, ObjectList& list, Emit emit) {
  out += '[';
  bool first = true;
  for (GameObject* o = list.Head(); o != list.End(); o = o->next) {
    if (!first) out += ',';
    first = false;
    // Lives for one turn of the loop, so its closing brace is written before the next comma or the
    // closing bracket.
    JsonObject entry(out);
    emit(o, entry);
  }
  out += ']';
}

void AppendObjects(std::string& out, Stage& stage) {
  JsonObject objects(out);
  AppendList(objects.Key("enemies"), stage.enemies, [](GameObject* o, JsonObject& e) {
    // The cast is unchecked and relies on this list holding nothing but enemies; the items list
    // below depends in the same way on holding only item boxes.
    auto* enemy = static_cast<Enemy*>(o);
    e.Int("kind", enemy->kind);
    e.Double("x", enemy->x);
    e.Double("y", enemy->y);
    e.Int("hp", enemy->hitPoints);
    e.Int("state", enemy->state);
    e.Int("pattern", enemy->firePattern);
  });
  // Serves both shot lists, because it reads only fields that every GameObject has.
  auto shot = [](GameObject* o, JsonObject& e) {
    e.Int("kind", o->kind);
    e.Double("x", o->x);
    e.Double("y", o->y);
  };
  AppendList(objects.Key("enemyShots"), stage.enemyShots, shot);
  AppendList(objects.Key("playerShots"), stage.playerShots, shot);
  AppendList(objects.Key("items"), stage.items, [](GameObject* o, JsonObject& e) {
    auto* box = static_cast<ItemBox*>(o);
    e.Double("x", box->x);
    e.Double("y", box->y);
    e.Int("opened", box->opened);
    e.Int("item", box->itemNumber);
  });
  AppendList(objects.Key("coins"), stage.coins, [](GameObject* o, JsonObject& e) {
    e.Double("x", o->x);
    e.Double("y", o->y);
  });
}

void AppendStage(JsonObject& line, Game& game, Stage& stage, bool withObjects) {
  // The stage of the game, from the second on (a one-stage game's trace
  // has no such field).
  if (game.stageNumber > 1) line.Int("stage", game.stageNumber);
  line.Int("frame", stage.frame);
  if (stage.paused) {
    // Appended raw, since Text would put quotes around it. The field appears only while paused; a
    // reader takes its absence as false.
    line.Key("paused") += "true";
    // The pause menu, once the player has moved in it.
    if (stage.pauseMenu.selected != PauseResume) line.Int("pauseEntry", stage.pauseMenu.selected);
    if (stage.pauseMenu.showingControls) line.Key("pauseControls") += "true";
  }
  line.Int("scriptEnded", stage.scriptEnded);
  line.Int("nextEvent", stage.nextEvent);
  line.Int("showFps", game.showFps);
  {
    // The block ends the counts object before the players key is written.
    JsonObject counts(line.Key("counts"));
    counts.Int("enemies", stage.enemies.count);
    counts.Int("playerShots", stage.playerShots.count);
    counts.Int("enemyShots", stage.enemyShots.count);
    counts.Int("items", stage.items.count);
    counts.Int("coins", stage.coins.count);
  }
  // Refers to the same string the line object writes to, so the brackets and commas added here
  // fall in order with each ship's fields.
  std::string& players = line.Key("players");
  players += '[';
  // Without a ship array the loop does not start and the field is an empty list.
  for (int i = 0; i < game.playerCount && game.players; ++i) {
    if (i) players += ',';
    PlayerShip& ship = game.players[i];
    JsonObject p(players);
    p.Int("state", ship.state);
    p.Double("x", ship.x);
    p.Double("y", ship.y);
    p.Int("energy", ship.energy);
    p.Int("bombs", ship.bombs);
    p.Int("score", ship.score);
    p.Int("weapon", ship.weapon);
    p.Int("normalLevel", ship.normalLevel);
    p.Int("guidedLevel", ship.guidedLevel);
    p.Int("missileLevel", ship.missileLevel);
  }
  players += ']';
  if (withObjects) AppendObjects(line.Key("objects"), stage);
}

}  // namespace

// Activity is kept from here until the destructor, the span in which WriteTick collects it. A null
// output is accepted and shows as a failure at the first write or flush.
TraceWriter::TraceWriter(platform::OutputFile* out, bool objects) : out_(out), objects_(objects) {
  KeepActivity(true);
}

TraceWriter::~TraceWriter() {
  KeepActivity(false);
}

// The four texts are inserted as they stand, so they must already be JSON. Empty messages or debug
// drop their field, but sounds and music are written regardless and need at least "[]".
std::string TraceWriter::Line(int tick, Game* game, bool objects, const std::string& sounds,
                              const std::string& music, const std::string& messages,
                              const std::string& debug) {
  std::string out;
  {
    // The block makes the closing brace part of the text before the return; destroyed at the
    // function's end, the object could add it too late for the returned string.
    JsonObject line(out);
    line.Int("tick", tick);
    const bool demo = game && game->demo;
    // Each branch checks the mode and also the object it reads, so a mode whose screen is not
    // there falls through to a later branch instead of following a null pointer.
    if (game && game->mode == ModeStage && game->stage) {
      line.Text("mode", "stage");
      if (demo) line.Key("demo") += "true";
      AppendStage(line, *game, *game->stage, objects);
    } else if (game && game->mode == ModeContinue) {
      line.Text("mode", "continue");
      if (demo) line.Key("demo") += "true";
      line.Int("stage", game->stageNumber);
      line.Int("count", game->continuePrompt.Number());
      line.Int("continuesLeft", game->continuesLeft);
    } else if (game && game->mode == ModeMenu && game->titleMenu &&
               game->titleMenu->screen == ScreenOptions && game->titleMenu->options) {
      const OptionsScreen& options = *game->titleMenu->options;
      line.Text("mode", "options");
      line.Text("page", options.PageName());
      line.Int("selected", options.selected);
      if (options.waiting) line.Key("waiting") += "true";
      if (!options.message.empty()) line.Text("message", options.message);
    } else if (game && game->mode == ModeMenu && game->titleMenu &&
               game->titleMenu->screen == ScreenHelp && game->titleMenu->help) {
      line.Text("mode", "help");
      line.Int("page", game->titleMenu->help->page);
    } else if (game && game->mode == ModeMenu && game->titleMenu && game->titleMenu->screen == ScreenTitle) {
      line.Text("mode", "menu");
      if (demo) line.Key("demo") += "true";
      line.Int("selected", game->titleMenu->selected);
      if (!game->titleMenu->notice.empty()) line.Text("notice", game->titleMenu->notice);
    } else if (game && ((game->mode == ModeScores && game->scoreScreen) ||
                        (game->mode == ModeMenu && game->titleMenu && game->titleMenu->scores))) {
      // The high-score screen after a game, or the table the title menu shows.
      const ScoreScreen& screen = game->mode == ModeScores ? *game->scoreScreen : *game->titleMenu->scores;
      line.Text("mode", "scores");
      line.Int("entering", screen.entering);
      // A negative value means no name is being entered, and then the name and letter are left
      // out.
      if (screen.entering >= 0) {
        line.Text("name", screen.name);
        line.Int("letter", screen.letter);
      }
      line.Int("row1", screen.rows[0]);
      if (screen.result.playerCount > 1) line.Int("row2", screen.rows[1]);
      if (!screen.saveProblem.empty()) line.Text("problem", screen.saveProblem);
    } else {
      // Also reached with no game at all, or when the current mode's screen object is absent.
      line.Text("mode", "quit");
    }
    line.Key("sounds") += sounds;
    line.Key("music") += music;
    // Message boxes and debug lines are rare: listed only when there are some.
    if (!messages.empty()) line.Key("messages") += messages;
    if (!debug.empty()) line.Key("debug") += debug;
  }
  return out;
}

bool TraceWriter::WriteTick(int tick) {
  Activity activity = TakeActivity();
  // Strings turns an empty list into "[]", which Line would print, so messages and debug are
  // passed as empty text when there are none.
  std::string out = Line(tick, theGame, objects_, Strings(activity.sounds), Strings(activity.music),
                         activity.messages.empty() ? "" : Strings(activity.messages),
                         activity.debug.empty() ? "" : Strings(activity.debug));
  out += '\n';
  // The failure sticks: after one lost line every later call answers false, even if its own write
  // succeeds.
  if (out_ == nullptr || !out_->Write(out)) failed_ = true;
  return !failed_;
}

// Shares the flag with WriteTick, so true means that no write or flush has failed so far, not just
// this one.
bool TraceWriter::Flush() {
  if (out_ == nullptr || !out_->Flush()) failed_ = true;
  return !failed_;
}
