// The stage script reader: the tokeniser and the reading of the sections in
// file order into a Stage.
#include "game/stage/stage_script.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/graphics/bitmap_loader.h"
#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/stage/stage.h"
#include "platform/files.h"

namespace {

// The folder part of a script's path ("" for a bare name).
std::string FolderOf(const char* path) {
  // The slash is kept, so a picture name can be appended directly: "stages/one.txt" gives
  // "stages/".
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? std::string(path, static_cast<std::size_t>(slash - path) + 1) : "";
}


// GetChar hands out bytes as unsigned values, so the byte 0xFF and EOF arrive as different numbers
// and both have to be tested.
bool IsTokenEnd(int c) {
  return c == ',' || c == '\n' || c == EOF || c == 0xFF;
}

// Works on ASCII only and without the C locale, so the result is the same on every machine and
// bytes above 127 pass through unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The token as an error report shows it.
std::string Shown(const char* token, bool tooLong) {
  // The length flag is tested first because the token's buffer then holds only its first 99
  // characters, and quoting those would mislead.
  if (tooLong) return "a token longer than 99 characters";
  if (token == nullptr) return "nothing";
  if (static_cast<unsigned char>(token[0]) == 0xFF && token[1] == '\0') return "end of file";
  std::string shown = "\"";
  for (const char* p = token; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '"' || c == '\\') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      // Four characters and the terminator are the most written here: the byte 0x80 becomes \x80.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + "\"";
}

// Whether a number is read from the token at all: after the blanks and the
// sign that NumberOf skips, a digit.
bool ReadsAsNumber(const char* token) {
  // Must skip the same blanks and sign as NumberOf, or a token could be noted as no number while a
  // value was read from it. "-7x" passes, "+" alone does not.
  const char* p = token;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  if (*p == '+' || *p == '-') ++p;
  return *p >= '0' && *p <= '9';
}

// Whether text other than blanks follows the number the token reads as.
bool TextAfterNumber(const char* token) {
  // Number calls this only after ReadsAsNumber has said yes, so the digit loop consumes at least
  // one digit. "40 " gives false, "2.5" and "40 ENEMY" give true.
  const char* p = token;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  if (*p == '+' || *p == '-') ++p;
  while (*p >= '0' && *p <= '9') ++p;
  while (*p == ' ' || *p == '\t') ++p;
  return *p != '\0';
}

// A lone 0xFF byte in the text gives the same token as the real end, so every caller treats the
// two alike.
bool IsEndOfFile(const char* token) {
  return static_cast<unsigned char>(token[0]) == 0xFF && token[1] == '\0';
}

std::string Place(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Loads one picture (packed) with colour key 0.
int LoadPicture(Sprite& sprite, Display* display, const char* name) {
  if (display == nullptr) return 0;
  if (sprite.CreateFromFile(display, name, 1) == 0) return 0;
  sprite.SetColourKey(0);
  return 1;
}

// A shadow or flash variant of a loaded picture, made empty at its size.
void MakeEmptyVariant(Sprite& picture, Sprite& variant, Display* display, VariantKind kind) {
  // The size comes from the picture, so LoadPicture has to run first; a picture that failed to
  // load has no surface and its variant is left as it was.
  if (display == nullptr || !picture.surface) return;  // nothing to copy from
  if (variant.CreateEmpty(display, picture.width, picture.height) == 0) return;
  DrawVariant(picture, variant, kind);
}

}  // namespace

std::string ScriptError::Message() const {
  // With an empty expected text, found is the whole sentence, as for a file that cannot be opened.
  // Otherwise the result reads like: expected "Count", found "5".
  std::string message = expected.empty() ? found : "expected " + expected + ", found " + found;
  if (!hint.empty()) message += " (" + hint + ")";
  return message;
}

// The whole token has to match, not just its beginning: "COUNT" equals "Count", but "Count " with
// a trailing space does not. A null on either side matches nothing.
bool KeywordIs(const char* token, const char* keyword) {
  if (token == nullptr || keyword == nullptr) return false;
  while (*token != '\0' && *keyword != '\0') {
    if (LowerAscii(*token) != LowerAscii(*keyword)) return false;
    ++token;
    ++keyword;
  }
  return *token == '\0' && *keyword == '\0';
}

int NumberOf(const char* token) {
  if (token == nullptr) return 0;
  const char* p = token;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    // Clamping after each digit keeps value at INT_MAX or below, so the next multiplication by ten
    // cannot overflow long long however many digits follow.
    if (value > INT_MAX) value = INT_MAX;  // held: a longer number reads as the largest
    ++p;
  }
  // The clamp is made before the sign is applied, so the lowest result is -INT_MAX and never
  // INT_MIN.
  return static_cast<int>(negative ? -value : value);
}

StageScript::~StageScript() = default;

// Copies the text, so the caller's string may go away while tokens are being read. Lines and
// columns start at 1; a token position of 0 means that no token has been read yet.
void StageScript::Attach(const std::string& script) {
  text = script;
  at = 0;
  reading = true;
  line = 1;
  column = 1;
  tokenLine = 0;
  tokenColumn = 0;
  tokenTooLong = false;
}

// Ends the reading but leaves the line, column and token position alone, so they can still be
// looked at afterwards. GetChar answers EOF from here on.
void StageScript::Detach() {
  text.clear();
  text.shrink_to_fit();
  at = 0;
  reading = false;
}

// Advances the position that error messages are built from. Columns count bytes, not characters,
// and the LF of a CR LF pair is swallowed without counting, so each line end moves the line by
// exactly one. Once the end is reached, further calls keep answering EOF.
int StageScript::GetChar() {
  if (!reading || at >= text.size()) return EOF;
  int c = static_cast<unsigned char>(text[at++]);
  if (c == '\r') {
    if (at < text.size() && text[at] == '\n') ++at;
    c = '\n';
  }
  if (c == '\n') {
    ++line;
    column = 1;
  } else {
    ++column;
  }
  return c;
}

// Works in two stages: skip separators and comments, then collect up to the next token end, which
// is consumed too. Empty fields vanish, so "a,,b" gives two tokens. Spaces are dropped only in
// front of a token; inside it and at its end they are kept, which lets keywords hold spaces.
std::unique_ptr<char[]> StageScript::NextToken() {
  // The buffer is zeroed, so the one-character end token is already terminated when it is returned
  // early.
  std::unique_ptr<char[]> token(new char[MaxToken + 1]());
  tokenTooLong = false;
  int c;
  for (;;) {
    // Taken again before each character, so the position ends up at the token's first character
    // and not at the separators before it.
    tokenLine = line;
    tokenColumn = column;
    c = GetChar();
    // Only a slash in first position opens a comment; one inside a token, as in "img/a.bmp", is
    // ordinary text.
    if (c == '/') {
      // A comment: up to 99 more characters, or to the end of the line.
      for (int skipped = 0; skipped < MaxToken; ++skipped) {
        int d = GetChar();
        if (d == EOF || d == '\n') break;
      }
      continue;
    }
    if (c == ',' || c == '\n' || c == ' ') continue;
    break;
  }
  if (c == EOF) {
    token[0] = EndOfFile;
    return token;
  }
  int length = 0;
  token[length++] = static_cast<char>(c);
  for (;;) {
    int d = GetChar();
    if (IsTokenEnd(d)) break;
    // Only the storing stops at the limit; the loop runs on to the token's end, so the next call
    // starts at a new token and not in the middle of this one.
    if (length < MaxToken) {
      token[length++] = static_cast<char>(d);
    } else {
      tokenTooLong = true;  // the rest of it is read and dropped
    }
  }
  token[length] = '\0';
  return token;
}

// Copies all it needs from the token into error before Close runs. It takes previousHint and not
// latestHint because Next has already moved the preceding token's hint there by the time the
// failing token is judged.
int StageScript::Fail(const char* expected, const char* token, const std::string& hint) {
  error.line = tokenLine;
  error.column = tokenColumn;
  error.expected = expected != nullptr ? expected : "";
  error.found = Shown(token, tokenTooLong);
  error.hint = hint.empty() ? previousHint : hint;
  const std::size_t length = token != nullptr ? std::strlen(token) : 0;
  // A trailing space is easily missed and makes a keyword comparison fail, so it is suggested when
  // no better hint exists. A cut token is left out, since its last stored character is not its
  // real end.
  if (error.hint.empty() && length > 1 && token[length - 1] == ' ' && !tokenTooLong) {
    error.hint = "the space at its end belongs to the token: remove it";
  }
  Close();
  return 0;
}

// --- reading a whole script, step by step ------------------------------

int StageScript::Read(const char* path, Stage* target) {
  // 1. Forget the last read and open the file.
  BeginRead();
  // Open has already filled error when it fails. No text is attached at that point, so there is
  // nothing to close.
  if (!Open(path, target)) return 0;
  return ReadOpened(target);
}

// Shares everything after the opening with Read. The folder is set after BeginRead, which clears
// it.
int StageScript::ReadText(const std::string& script, Stage* target, const std::string& path) {
  BeginRead();
  if (target == nullptr) {
    error.found = "no script given";
    return 0;
  }
  scriptFolder = FolderOf(path.c_str());
  Attach(script);
  return ReadOpened(target);
}

// The order is that of the script itself: the sections carry no names the reader could search for,
// so each step starts at the token where the one before it stopped. A step that fails has already
// recorded the error and closed the text.
int StageScript::ReadOpened(Stage* target) {
  // 2. The header, the stage's number and name.
  if (!ReadHeader(target)) return 0;
  // 3. The four picture sections, each picture loaded as it is named.
  if (!ReadPictureSections(target)) return 0;
  // 4. The enemy definitions.
  if (!ReadDefinitions(target)) return 0;
  // 5. The events. Nothing after the last counted one is read by the game.
  if (!ReadEvents(target)) return 0;
  // 6. For the checker only: what the game leaves unread.
  if (noteLeftovers) NoteLeftovers();
  Close();
  return 1;
}

// Clears all that an earlier read left behind, so one reader can be used for several scripts.
// Options set by the caller, dataFolder and noteLeftovers, are kept. Line and column are reset
// here as well because Close does not touch them.
void StageScript::BeginRead() {
  error = ScriptError();
  for (std::vector<Note>& notes : pictureNotes) notes.clear();
  definitionNotes.clear();
  eventNotes.clear();
  nonNumbers.clear();
  partNumbers.clear();
  cutOff = Note();
  cutOffSeen = false;
  cutOffEvent = -1;
  leftover = Note();
  leftoverLines = 0;
  leftoverTokens = 0;
  latestHint.clear();
  previousHint.clear();
  section = "the header";
  scriptFolder.clear();
  picturePixels = 0;
  Close();
  line = 1;
  column = 1;
  tokenLine = 0;
  tokenColumn = 0;
  tokenTooLong = false;
}

int StageScript::Open(const char* path, Stage* target) {
  if (path == nullptr || target == nullptr) {
    // Only the text is set, so line and column stay 0: the error belongs to no place in the
    // script.
    error.found = "no script given";
    return 0;
  }
  scriptFolder = FolderOf(path);
  // Read whole, so that a device that never ends or a FIFO is refused at
  // once instead of read for ever or waited on.
  std::string script, reason;
  switch (platform::ReadWholeFile(path, MaxScriptBytes, &script, &reason)) {
    case platform::FileOk:
      break;
    case platform::FileMissing:
      error.found = std::string("cannot open the file: ") + std::strerror(ENOENT);
      return 0;
    case platform::FileTooLarge:
      error.found = "cannot read the file: it is " + reason + ", too large for a stage script";
      return 0;
    default:
      error.found = "cannot read the file: " + reason;
      return 0;
  }
  Attach(script);
  return 1;
}

void StageScript::Close() {
  Detach();
  stage = nullptr;
}

// Shifts the hints by one token, so a hint lives just long enough to explain a failure at the very
// next token. The first meeting with the end is noted once with its section; later reads find the
// end again and must not overwrite it.
bool StageScript::Next() {
  current = NextToken();
  previousHint = std::move(latestHint);
  // A moved-from string has no promised content, so it is emptied explicitly.
  latestHint.clear();
  if (IsEndOfFile(current.get()) && !cutOffSeen) {
    cutOffSeen = true;
    cutOff = Note{tokenLine, tokenColumn, section, ""};
  }
  return !tokenTooLong;
}

bool StageScript::Keyword(const char* word) { return Next() && KeywordIs(current.get(), word); }

// Accepts nearly everything: text without a digit and even the end of the file give 0 and true,
// and only a token that is too long gives false. Doubtful tokens are noted on the side, so a
// script with a missing number usually fails later, at a token that has to be a keyword.
bool StageScript::Number(int* value, const char* what) {
  if (!Next()) return false;
  *value = NumberOf(current.get());
  if (IsEndOfFile(current.get())) {
    // Filled once, so it names the first number that was asked for at or after the end, not the
    // last.
    if (cutOff.what.empty()) cutOff.what = what;
  } else if (!ReadsAsNumber(current.get())) {
    // Text without a digit reads as 0, as the game reads it; most often a
    // number is missing and the next token was taken for it.
    nonNumbers.push_back(Note{tokenLine, tokenColumn, current.get(), what});
    latestHint = Shown(current.get(), false) + " at " + Place(tokenLine, tokenColumn) + " was read as " + what +
                 ", but it is no number: is a number missing before it?";
  } else if (TextAfterNumber(current.get())) {
    partNumbers.push_back(Note{tokenLine, tokenColumn, current.get(), what});
  }
  return true;
}

// The value is written before its range is checked. Callers therefore pass a local variable and
// copy it into the stage or definition only after success.
bool StageScript::Count(int* value, const char* what) {
  return Number(value, what) && *value >= 0 && *value <= MaxCount;
}

// The string is static so that the pointer from c_str() stays valid while Fail uses it.
const std::string& StageScript::CountRange() {
  static const std::string range = "a count from 0 to " + std::to_string(MaxCount);
  return range;
}

int StageScript::ReadHeader(Stage* target) {
  if (!Keyword("Nadir Blaze Script File")) {
    // strncmp stops at the terminator, so tokens shorter than three bytes are compared without
    // reading past them.
    bool byteOrderMark = std::strncmp(current.get(), "\xEF\xBB\xBF", 3) == 0;
    return Fail("\"Nadir Blaze Script File\"", current.get(),
                byteOrderMark ? "the file begins with a UTF-8 byte order mark: save it without one" : "");
  }
  stage = target;
  if (!Keyword("Stage Number")) return Fail("\"Stage Number\"", current.get());
  if (!Number(&target->number, "the stage number")) return Fail("the stage number", current.get());
  if (!Keyword("Stage Name")) return Fail("\"Stage Name\"", current.get());
  if (!Next()) return Fail("the stage name", current.get());
  target->name = current.get();
  return 1;
}

// The four picture sections: enemies, enemy shots, enemy explosions,
// backgrounds.
int StageScript::ReadPictureSections(Stage* target) {
  static const char* const sectionNames[4] = {"the enemy pictures", "the enemy shot pictures",
                                              "the explosion pictures", "the background pictures"};
  // Without a game or display the pictures are not loaded, but names, counts and the pixel budget
  // are still checked in full.
  Display* display = (target->game != nullptr) ? target->game->display.get() : nullptr;
  for (int set = 0; set < 4; ++set) {
    section = sectionNames[set];
    if (!Keyword("Count")) return Fail("\"Count\"", current.get());
    int n = 0;
    if (!Count(&n, "a picture count")) return Fail(CountRange().c_str(), current.get());
    std::vector<std::string>& names = target->pictureFiles[set];
    names.clear();
    names.reserve(n);  // the sprites keep pointers to these names
    // The sets are sized before any picture is read, so index i below is valid in each set that
    // belongs to this section.
    switch (set) {
      case 0:
        target->enemyImages = SpriteSet(n);
        target->enemyShadows = SpriteSet(n);
        target->enemyFlashes = SpriteSet(n);
        break;
      case 1:
        target->enemyShotImages = SpriteSet(n);
        target->enemyShotShadows = SpriteSet(n);
        break;
      case 2:
        target->enemyBlastImages = SpriteSet(n);
        break;
      default:
        target->backgroundImages = SpriteSet(n);
        break;
    }
    for (int i = 0; i < n; ++i) {
      if (!Next()) return Fail("a picture file name", current.get());
      // The name is still accepted, since a file could be called that. With a count of 3 and only
      // two names, the next section's "Count" is taken as the third name; the number after it then
      // fails as a keyword, and this hint explains why.
      if (KeywordIs(current.get(), "Count")) {
        latestHint = "\"" + std::string(current.get()) + "\" at " + Place(tokenLine, tokenColumn) +
                     " was read as a picture file name: the count above is larger than the list";
      }
      if (!platform::StaysInFolder(current.get())) {
        return Fail("a picture file name of the script's folder or the data folder (no \"..\", no whole path)",
                    current.get());
      }
      const std::string path = PicturePath(current.get());
      // The budget is checked before the name is stored or the picture loaded. WithinBudget has
      // already recorded the failure, so there is no Fail here.
      if (!WithinBudget(set, path, current.get())) return 0;
      names.push_back(path);
      pictureNotes[set].push_back(Note{tokenLine, tokenColumn, current.get(), ""});
      LoadSectionPicture(target, display, set, i, names.back().c_str());
    }
  }
  return 1;
}

std::string StageScript::PicturePath(const char* name) const {
  // Beside the script first, so a stage can be tried from a folder of its
  // own with the game's pictures at hand.
  if (!scriptFolder.empty()) {
    std::string beside = scriptFolder + name;
    if (platform::PathExists(beside)) return beside;
  }
  if (dataFolder.empty()) return name;  // the game runs in its data folder
  // Adds the slash only when it is missing: "data" and "data/" both lead to "data/" before the
  // name.
  return dataFolder + (dataFolder.back() == '/' ? "" : "/") + name;
}

// Reads only the picture's head and reserves its pixels in picturePixels. The total grows only on
// acceptance, so a refused picture leaves it unchanged.
bool StageScript::WithinBudget(int set, const std::string& path, const char* name) {
  PictureHead head;
  std::string why;
  const bool picture = ReadPackedPictureHead(path.c_str(), &head, &why);
  // Enemy pictures get a shadow and a flash, shots a shadow.
  const int copies = set == 0 ? 3 : set == 1 ? 2 : 1;
  // Multiplied in 64 bits, so large sizes cannot overflow int. An enemy picture of 100 x 50 counts
  // 100 * 50 * 3 = 15000 pixels, the same one as a background 5000.
  const std::int64_t pixels = picture ? std::int64_t{head.width} * head.height * copies : 0;
  // A file that is no picture shows nothing, but is expanded whole first.
  const std::int64_t expanded = head.expandedBytes;
  if (expanded <= PictureBudget && picturePixels + pixels <= PictureBudget) {
    picturePixels += pixels;
    return true;
  }
  const std::string limit = std::to_string(PictureBudget >> 20) + " MB";
  // Called for its position and its closing of the text; the hint and the found text it sets are
  // replaced below, because they describe the token and not the picture's size.
  Fail(nullptr, name);
  error.hint.clear();
  if (expanded > PictureBudget) {
    error.found = "the picture file \"" + std::string(name) + "\" expands to " + std::to_string(expanded) +
                  " bytes, more than a stage's pictures may take together (" + limit + ")";
  } else {
    error.found = "the picture \"" + std::string(name) + "\" (" + std::to_string(head.width) + " x " +
                  std::to_string(head.height) + ") takes the stage's pictures past the " + limit +
                  " they may take together";
  }
  return false;
}

// The picture comes before its variants, which are drawn from it. A picture that cannot be loaded
// does not stop the read.
void StageScript::LoadSectionPicture(Stage* target, Display* display, int section, int i, const char* name) {
  switch (section) {
    case 0:
      LoadPicture(target->enemyImages[i], display, name);
      MakeEmptyVariant(target->enemyImages[i], target->enemyShadows[i], display, VariantShadow);
      MakeEmptyVariant(target->enemyImages[i], target->enemyFlashes[i], display, VariantFlash);
      break;
    case 1:
      LoadPicture(target->enemyShotImages[i], display, name);
      MakeEmptyVariant(target->enemyShotImages[i], target->enemyShotShadows[i], display, VariantShadow);
      break;
    case 2:
      LoadPicture(target->enemyBlastImages[i], display, name);
      break;
    default:
      LoadPicture(target->backgroundImages[i], display, name);
      break;
  }
}

// The enemy section: a heading of any text, then the definitions.
int StageScript::ReadDefinitions(Stage* target) {
  section = "the enemy definitions";
  if (!Next()) return Fail("the enemy section heading", current.get());
  // Remembered now because Keyword replaces current with the next token.
  const bool headingIsCount = KeywordIs(current.get(), "Count");
  if (!Keyword("Count")) {
    return Fail("\"Count\"", current.get(),
                headingIsCount ? "the enemy section begins with a heading of any text, such as ENEMY, before its Count"
                               : "");
  }
  int defCount = 0;
  if (!Count(&defCount, "the definition count")) return Fail(CountRange().c_str(), current.get());
  // At least one element is allocated, so the pointer is not null for a count of 0; enemyDefCount
  // holds the real number.
  target->enemyDefs.reset(new EnemyDef[defCount > 0 ? defCount : 1]);
  target->enemyDefCount = defCount;
  for (int i = 1; i <= defCount; ++i) {
    if (!ReadDefinition(i, target->enemyDefs[i - 1])) return 0;
  }
  return 1;
}

int StageScript::ReadDefinition(int i, EnemyDef& def) {
  int numbered = 0;
  // Definitions must be numbered 1, 2, 3 and so on without gaps. This also catches a definition
  // before it that read too few or too many tokens.
  if (!Number(&numbered, "a definition number") || numbered != i) {
    std::string expected = "definition number " + std::to_string(i);
    return Fail(expected.c_str(), current.get());
  }
  Note note;
  // The note points at the definition's number, so the position is taken before Next moves it to
  // the keyword.
  note.line = tokenLine;
  note.column = tokenColumn;
  if (!Next()) return Fail("a movement keyword", current.get());
  note.keyword = current.get();
  const int movementLine = tokenLine, movementColumn = tokenColumn;
  if (KeywordIs(current.get(), "NORMAL")) {
    def.kind = MovementNormal;
  } else if (KeywordIs(current.get(), "TRACE")) {
    def.kind = MovementTrace;
  } else if (KeywordIs(current.get(), "GUIDED")) {
    def.kind = MovementGuided;
  } else {
    def.kind = 0;  // creates nothing; no movement data follows
  }
  definitionNotes.push_back(note);
  if (!Number(&def.firePattern, "a fire pattern")) return Fail("a fire pattern", current.get());
  int picture = 0;
  if (!Number(&picture, "a picture number")) return Fail("a picture number", current.get());
  // Scripts count pictures from 1 and the sprite sets from 0, so picture 3 becomes index 2. The
  // test keeps the subtraction from overflowing.
  def.image = picture > INT_MIN ? picture - 1 : INT_MIN;
  if (!Number(&def.hitPoints, "hit points")) return Fail("hit points", current.get());
  // Needs def.kind, which decides how many tokens are read before the layer keyword.
  if (!ReadMovement(def)) return 0;
  // After a movement keyword that is none of the three no movement data
  // is read, so the author's first coordinate is met here.
  std::string unknownMovement;
  if (def.kind == 0) {
    unknownMovement = "the movement \"" + note.keyword + "\" at " + Place(movementLine, movementColumn) +
                      " is none of NORMAL, TRACE and GUIDED, so no movement data is read for it";
  } else if (def.kind == MovementTrace) {
    const int n = def.pointCount;
    // A wrong point count shows only at the layer keyword, so the hint spells out the sum: 3
    // points read 6 coordinates and 2 speeds.
    unknownMovement = "a TRACE of " + std::to_string(n) + " points reads " + std::to_string(2 * n) +
                      " coordinates and " + std::to_string(n > 0 ? n - 1 : 0) +
                      (n == 2 ? " speed" : " speeds") + " after its point count: is the count right?";
  }
  if (!Next()) return Fail("\"LAND\" or \"AIR\"", current.get(), unknownMovement);
  if (KeywordIs(current.get(), "LAND")) {
    def.layer = LayerLand;
  } else if (KeywordIs(current.get(), "AIR")) {
    def.layer = LayerAir;
  } else {
    return Fail("\"LAND\" or \"AIR\"", current.get(), unknownMovement);
  }
  if (!Number(&def.dropsCoin, "the coin flag")) return Fail("the coin flag", current.get());
  return 1;
}

// The movement data: NORMAL x0, y0, x1, y1, speed; TRACE n, n points, n - 1
// speeds; GUIDED x, y, speed; nothing for any other keyword.
int StageScript::ReadMovement(EnemyDef& def) {
  // Turns the kind into two lengths first, so one pair of loops serves all movements. An unknown
  // kind leaves both at 0 and reads no token.
  int pointValues = 0, speedCount = 0;
  if (def.kind == MovementNormal) {
    pointValues = 4;
    speedCount = 1;
  } else if (def.kind == MovementGuided) {
    pointValues = 2;
    speedCount = 1;
  } else if (def.kind == MovementTrace) {
    int n = 0;
    if (!Count(&n, "a waypoint count")) {
      return Fail(("a waypoint count from 0 to " + std::to_string(MaxCount)).c_str(), current.get());
    }
    def.pointCount = n;
    pointValues = 2 * n;
    // A path of n points has n - 1 legs; the test keeps a count of 0 from giving -1.
    speedCount = n > 0 ? n - 1 : 0;
  }
  // Zeroed and never empty, so a read that fails partway leaves 0 in the entries not reached.
  def.points.reset(new int[pointValues > 0 ? pointValues : 1]());
  def.speeds.reset(new double[speedCount > 0 ? speedCount : 1]());
  def.pointValues = pointValues;
  def.speedCount = speedCount;
  for (int k = 0; k < pointValues; ++k) {
    if (!Number(&def.points[k], "a coordinate")) return Fail("a coordinate", current.get());
  }
  for (int k = 0; k < speedCount; ++k) {
    int speed = 0;
    if (!Number(&speed, "a speed")) return Fail("a speed", current.get());
    def.speeds[k] = speed;  // whole pixels a frame
  }
  return 1;
}

int StageScript::ReadEvents(Stage* target) {
  section = "the events";
  if (!Keyword("Count")) return Fail("\"Count\"", current.get());
  int eventCount = 0;
  if (!Count(&eventCount, "the event count")) return Fail(CountRange().c_str(), current.get());
  target->events.reset(new ScriptEvent[eventCount > 0 ? eventCount : 1]);
  target->eventCount = eventCount;
  target->nextEvent = 0;
  for (int i = 0; i < eventCount; ++i) {
    ScriptEvent& event = target->events[i];
    Note note;
    if (!Number(&event.frame, "an event frame")) return Fail("an event frame", current.get());
    // Taken from the frame token, so the note points at the start of the event and not at its
    // keyword.
    note.line = tokenLine;
    note.column = tokenColumn;
    if (!Next()) return Fail("an event type", current.get());
    note.keyword = current.get();
    eventNotes.push_back(note);
    if (KeywordIs(current.get(), "ENEMY")) {
      event.type = EventEnemy;
    } else if (KeywordIs(current.get(), "ITEM")) {
      event.type = EventItem;
    } else if (KeywordIs(current.get(), "END")) {
      event.type = EventEnd;
    } else if (KeywordIs(current.get(), "SCROLL")) {
      event.type = EventScroll;
    } else if (KeywordIs(current.get(), "BOSS")) {
      event.type = EventBoss;
    } else {
      event.type = -1;  // stored, does nothing
    }
    if (!Number(&event.param, "an event parameter")) return Fail("an event parameter", current.get());
    // A file that ends early does not fail here, because the end reads as 0. With three events
    // counted and two written, the third gets frame 0, type -1 and parameter 0, and cutOffEvent
    // becomes 2, counted from 0.
    if (cutOffSeen && cutOffEvent < 0) cutOffEvent = i;
  }
  return 1;
}

void StageScript::NoteLeftovers() {
  int lastLine = 0;
  for (;;) {
    // NextToken is called directly because Next would record this ordinary end of the file as a
    // cut-off.
    current = NextToken();
    if (IsEndOfFile(current.get())) break;
    if (leftoverTokens == 0) leftover = Note{tokenLine, tokenColumn, current.get(), ""};
    ++leftoverTokens;
    // Tokens come in file order, so comparing with the line before is enough to count each line
    // once. Lines start at 1, so the first token always counts.
    if (tokenLine != lastLine) ++leftoverLines;
    lastLine = tokenLine;
  }
}
