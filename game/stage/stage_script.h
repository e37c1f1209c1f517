// The stage script: a plain-text timetable of a stage (its name, the
// pictures it needs, its enemy types and the events on the stage clock) and
// the reader that turns it into a Stage's picture sets, enemy definitions and
// events. A token is text up to the next comma or line end; a slash where a
// token would start opens a comment of at most 99 characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Display;
class Stage;

// Movement kinds of the script's keywords; also the ObjectKind of the enemy
// built from the definition.
enum EnemyMovement : int {
  MovementNormal = 12,
  MovementTrace = 13,
  MovementGuided = 14,
};

enum EnemyLayer : int {
  LayerLand = 0,  // ground enemy: no shadow
  LayerAir = 1,
};

// One enemy type of the script.
struct EnemyDef {
  int kind = 0;  // EnemyMovement, or 0 for a keyword that is none of them
  int firePattern = 0;
  int image = 0;  // index into the stage's enemyImages / Shadows / Flashes
  int hitPoints = 0;
  int pointCount = 0;  // TRACE: number of waypoints n; otherwise 0
  // NORMAL: x0, y0, x1, y1; TRACE: x, y of each waypoint; GUIDED: x, y.
  std::unique_ptr<int[]> points;
  // NORMAL, GUIDED: one speed; TRACE: n - 1 leg speeds.
  std::unique_ptr<double[]> speeds;
  int layer = LayerAir;
  int dropsCoin = 0;
  // Entries in points and speeds (not stored by the file; kept so that a
  // reader of the record never goes past them).
  int pointValues = 0;
  int speedCount = 0;
};

enum ScriptEventType : int {
  EventEnemy = 0,
  EventItem = 1,
  EventEnd = 2,
  EventScroll = 3,
  // As ENEMY, and marks the stage's boss: "WARNING" blinks before it.
  EventBoss = 4,
};

struct ScriptEvent {
  int frame = 0;
  int type = -1;  // ScriptEventType; other values do nothing
  int param = 0;
};

// Where the first error of a read was found, and what was expected there.
struct ScriptError {
  int line = 0;
  int column = 0;
  std::string expected;
  std::string found;
  // What probably caused it, when the tokens before it tell: a number that
  // is missing (the next token was taken for it), a movement keyword that
  // takes no movement data, a picture count larger than the list.
  std::string hint;
  // "expected X, found Y (hint)" (or the message of an error with no token).
  std::string Message() const;
};

class StageScript {
 public:
  // A token holds at most this many characters.
  static constexpr int MaxToken = 99;
  // The token handed back at the end of the file (and by a byte 0xFF).
  static constexpr char EndOfFile = '\xFF';
  // Counts (pictures, definitions, waypoints, events) above this are refused.
  static constexpr int MaxCount = 100000;
  // A script is read whole, and a larger file is refused before it is read
  // (the game's scripts are a few kilobytes).
  static constexpr std::size_t MaxScriptBytes = std::size_t{4} << 20;
  // The pixels of a stage's pictures together, their shadow and flash
  // copies counted: a script that names more is refused at the picture that
  // goes over, before it is loaded. Enough for four stages' worth.
  static constexpr std::int64_t PictureBudget = std::int64_t{64} << 20;

  StageScript() = default;
  ~StageScript();
  StageScript(const StageScript&) = delete;
  StageScript& operator=(const StageScript&) = delete;

  // Reads the whole file into stage: number and name, the seven picture
  // sets, enemyDefs, events and eventCount. 1 on success, 0 at the first
  // error (what was read before it stays in the stage; `error` tells where).
  int Read(const char* path, Stage* stage);
  // The same for a script's text in memory; path (may be empty) names the
  // file it came from, whose folder is where pictures are looked for first.
  int ReadText(const std::string& text, Stage* stage, const std::string& path = std::string());

  // The next token, in a new 100-byte buffer owned by the caller.
  std::unique_ptr<char[]> NextToken();

  // Reads tokens from the text (for tests and tools that have one); Detach
  // lets it go.
  void Attach(const std::string& text);
  void Detach();
  // Whether a text is being read (between reads it is not).
  bool Reading() const { return reading; }

  Stage* stage = nullptr;
  // Where a script's pictures are looked for after its own folder: the data
  // folder ("" is the current folder, where the game runs).
  std::string dataFolder;
  // The pixels the pictures read so far take, their copies counted.
  std::int64_t picturePixels = 0;

  // Where the last token began, and whether it was cut at MaxToken.
  int tokenLine = 0;
  int tokenColumn = 0;
  bool tokenTooLong = false;
  ScriptError error;

  // Where each definition and event of the last read began, and the
  // keywords as written: the script checker's warnings point at them.
  struct Note {
    int line = 0;
    int column = 0;
    std::string keyword;  // movement keyword or event type keyword, or the token
    std::string what;     // for a number: what it was read as
  };
  std::vector<Note> pictureNotes[4];
  std::vector<Note> definitionNotes;
  std::vector<Note> eventNotes;
  // Tokens read as numbers that hold no number (each reads as 0), and those
  // with more text after the number ("2.5", "40 ENEMY"), which is ignored.
  std::vector<Note> nonNumbers;
  std::vector<Note> partNumbers;
  // Where the file ended inside a section (keyword: the section, what: what
  // the end was read as), and the event it cut off (-1: none).
  Note cutOff;
  bool cutOffSeen = false;
  int cutOffEvent = -1;

  // When set, a read goes on after the last counted event to see what the
  // game leaves unread: the first token of it, its lines and tokens.
  bool noteLeftovers = false;
  Note leftover;
  int leftoverLines = 0;
  int leftoverTokens = 0;

 private:
  // The next character with CR LF (and a lone CR) read as one line end;
  // EOF at the end.
  int GetChar();
  // The file a picture name stands for: beside the script, else in the data
  // folder; "" for a name that leaves them.
  std::string PicturePath(const char* name) const;
  // The pixels the picture will take, checked against the budget before it
  // is loaded; false after a Fail.
  bool WithinBudget(int section, const std::string& path, const char* name);
  // Records the first error, closes the file, answers 0. Without a hint of
  // its own the error takes the one the token before it left.
  int Fail(const char* expected, const char* token, const std::string& hint = std::string());

  // The steps of Read, each answering 0 after a Fail.
  void BeginRead();
  int Open(const char* path, Stage* target);
  // The folder of the script being read ("" for a bare name): its pictures
  // are looked for there first.
  std::string scriptFolder;
  // Steps 2 to 6 of Read, on the open file.
  int ReadOpened(Stage* target);
  int ReadHeader(Stage* target);
  int ReadPictureSections(Stage* target);
  void LoadSectionPicture(Stage* target, Display* display, int section, int i, const char* name);
  int ReadDefinitions(Stage* target);
  int ReadDefinition(int number, EnemyDef& def);
  int ReadMovement(EnemyDef& def);
  int ReadEvents(Stage* target);
  void NoteLeftovers();
  void Close();

  // The next token into current; false for one that was too long.
  bool Next();
  // The next token, and whether it is the keyword.
  bool Keyword(const char* word);
  // The next token as a number (see NumberOf), noting text that is no number.
  bool Number(int* value, const char* what);
  // A number from 0 to MaxCount.
  bool Count(int* value, const char* what);
  static const std::string& CountRange();

  std::unique_ptr<char[]> current;
  // The section being read, for a file that ends inside it.
  const char* section = "";
  // What the last two tokens of a read suggest if the next one fails.
  std::string latestHint;
  std::string previousHint;
  int line = 1;
  int column = 1;
  // The script being read, and the place in it.
  std::string text;
  std::size_t at = 0;
  bool reading = false;
};

// Keyword comparison without regard to ASCII letter case.
bool KeywordIs(const char* token, const char* keyword);
// A number read as atoi reads it (blanks, sign, digits up to the first other
// character; none reads 0), held within the range of int.
int NumberOf(const char* token);
