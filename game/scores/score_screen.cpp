// The high-score screen: the entries put in place, the name entry, the
// drawing over the title picture, the time-out and the save.
#include "game/scores/score_screen.h"

#include <cstdio>

#include "engine/graphics/display.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input_device.h"
#include "game/app/application.h"
#include "game/app/game.h"
#include "game/scores/score_file.h"
#include "game/screens/list_menu.h"
#include "game/stage/stage.h"
#include "platform/colour.h"

namespace {

constexpr int Packed = 1;
constexpr int FadeDelay = 3;

// Layout on the 640 x 480 screen; text is 20 pixels high.
constexpr int TitleY = 80;
constexpr int FirstRowY = 112;
constexpr int RowSpacing = 24;
constexpr int RankRight = 74;   // right edge of "10."
constexpr int ScoreRight = 214; // right edge of the score's last digit
constexpr int NameX = 240;
constexpr int PlayersX = 312;
constexpr int StageX = 350;
constexpr int DateX = 500;
constexpr int ResultY = 370;
constexpr int PromptY = 404;
constexpr int HelpY = 430;
constexpr int DigitPitch = 12;  // digits are drawn one by one at this pitch
constexpr int ShadowOffset = 2;
constexpr int LetterPitch = 16;  // the name's letters while it is typed

// The blink of a new entry: shown for this many ticks of each cycle.
constexpr int BlinkCycle = 20;
constexpr int BlinkShown = 13;

constexpr std::uint32_t Black = platform::Rgb(0, 0, 0);
constexpr std::uint32_t White = platform::Rgb(255, 255, 255);
constexpr std::uint32_t Red = platform::Rgb(255, 0, 0);
constexpr std::uint32_t Yellow = platform::Rgb(255, 255, 0);
constexpr std::uint32_t Green = platform::Rgb(0, 255, 0);

// The black copy goes first, so the coloured text lies over it where the two overlap.
void Shadowed(Sprite* target, int x, int y, std::uint32_t colour, const std::string& text) {
  target->PrintText(x + ShadowOffset, y + ShadowOffset, Black, text.c_str());
  target->PrintText(x, y, colour, text.c_str());
}

// A number whose last digit ends at right, each digit in its own column.
void RightAligned(Sprite* target, int right, int y, std::uint32_t colour, const std::string& digits) {
  // The start is worked back from the right edge: "10." ending at 74 starts at 74 - 3 * 12 = 38,
  // and its characters stand at 38, 50 and 62.
  int x = right - DigitPitch * static_cast<int>(digits.size());
  for (char c : digits) {
    Shadowed(target, x, y, colour, std::string(1, c));
    x += DigitPitch;
  }
}


// Key codes outside 1 to 255 count as not pressed, which also keeps the index inside the key
// array.
bool Pressed(const InputDevice& input, int key) { return key > 0 && key < 256 && input.pressed[key]; }

}  // namespace

ScoreScreen::ScoreScreen(Game* owner, const GameResult& ended, const std::string& scoresFile,
                         const std::string& date)
    : game(owner), result(ended), file(scoresFile) {
  backdrop = std::make_unique<Sprite>(game->display.get(), "STARWAR.PIC", Packed);
  ShadeMenuPanel(backdrop.get());
  if (!file.empty()) {
    std::string warning;
    LoadScoreFile(file, &table, &warning);
    if (!warning.empty()) ReportWarning(warning);
  }
  // Players are inserted in order, and an equal score goes below the older one, so on a tie player
  // one stands above player two. The limit of 2 matches the size of scores and rows.
  for (int p = 0; p < result.playerCount && p < 2; ++p) {
    ScoreEntry entry;
    entry.score = result.scores[p];
    entry.date = date;
    entry.stage = result.stage;
    entry.continued = result.continued;
    entry.difficulty = game->settings.difficulty;
    entry.players = result.playerCount;
    int row = table.Insert(entry);
    if (row < 0) continue;
    // An earlier player's entry moves down below a better one, or out.
    for (int q = 0; q < p; ++q) {
      // With player one in row 3 and player two entering at row 1, player one moves to row 4. From
      // row 9 the next would be 10, which is outside the table, so the row becomes -1.
      if (rows[q] >= row) rows[q] = rows[q] + 1 < ScoreTable::Size ? rows[q] + 1 : -1;
    }
    rows[p] = row;
  }
  // The first player with a row types first; when neither has one, entering stays -1 and the table
  // is simply shown.
  for (int p = 0; p < 2 && entering < 0; ++p) {
    if (rows[p] >= 0) entering = p;
  }
  name = "AAA";
  letter = 0;
  if (entering < 0) Save();
}

ScoreScreen::~ScoreScreen() = default;

void ScoreScreen::Save() {
  if (saved) return;
  // Set before anything can fail, so there is one attempt only: the call from End does not repeat
  // a save already tried.
  saved = true;
  if (file.empty() || (rows[0] < 0 && rows[1] < 0)) return;
  // Other games may have saved since the table was read: this game's
  // entries go into the table as it is now, and the screen shows that.
  std::vector<ScoreEntry> entries;
  // Entries are gathered in player order, and the loop that finds their rows again relies on that
  // order.
  for (int p = 0; p < 2; ++p) {
    if (rows[p] >= 0) entries.push_back(table.Entries()[static_cast<std::size_t>(rows[p])]);
  }
  std::string why, warning;
  ScoreTable merged;
  const bool written = MergeScoreFile(file, entries, &merged, &why, &warning);
  if (!warning.empty()) ReportWarning(warning);
  if (!written) {
    saveProblem = "NOT SAVED: " + why;
    ReportWarning("the high scores are not saved: " + why);
    // After a failed write the table and rows stay as this game made them, so the screen still
    // shows the new entries.
    return;
  }
  // Each player's row in the table as saved.
  int p = 0;
  for (const ScoreEntry& entry : entries) {
    while (rows[p] < 0) ++p;
    // The row is found again by comparing contents, since the merge reports no rows. It stays -1
    // when better scores saved meanwhile pushed the entry out.
    rows[p] = -1;
    const auto& now = merged.Entries();
    for (std::size_t r = 0; r < now.size(); ++r) {
      const ScoreEntry& e = now[r];
      // Two players can have identical entries; player two then skips the row player one has
      // claimed, so each gets a row of their own.
      const bool taken = (p == 1 && rows[0] == static_cast<int>(r));
      if (!taken && e.score == entry.score && e.name == entry.name && e.date == entry.date &&
          e.players == entry.players && e.continued == entry.continued && e.stage == entry.stage) {
        rows[p] = static_cast<int>(r);
        break;
      }
    }
    ++p;
  }
  table = merged;
}

void ScoreScreen::EnterName() {
  InputDevice& input = game->input;
  const std::uint8_t* keys = game->settings.keys[entering];
  const bool one = entering == 0;
  // The keypad works for player one only, beside that player's own keys.
  auto any = [&](int key, int keypad) { return Pressed(input, key) || (one && Pressed(input, keypad)); };
  // Bound before Left and Right are handled, so Up and Right in the same tick change the old
  // letter and then move on.
  char& c = name[static_cast<std::size_t>(letter)];
  if (any(keys[ControlUp], platform::KeyNumpad8)) {
    c = c == 'Z' ? 'A' : static_cast<char>(c + 1);
    PlaySound(SoundButton);
  }
  if (any(keys[ControlDown], platform::KeyNumpad2)) {
    c = c == 'A' ? 'Z' : static_cast<char>(c - 1);
    PlaySound(SoundButton);
  }
  if (any(keys[ControlLeft], platform::KeyNumpad4) && letter > 0) --letter;
  if (any(keys[ControlRight], platform::KeyNumpad6) && letter < ScoreTable::NameLength - 1) ++letter;
  // Only the confirming keys wait for the guard time; letters can be changed from the first tick.
  if (ticks >= GuardTicks && (Pressed(input, platform::KeyReturn) || Pressed(input, keys[ControlFire]))) {
    // Until this point the entry holds its default name. The score is untouched, so the rows keep
    // their order.
    table.Entries()[static_cast<std::size_t>(rows[entering])].name = name;
    PlaySound(theGame ? theGame->itemSound.get() : nullptr);
    int next = -1;
    for (int p = entering + 1; p < 2 && next < 0; ++p) {
      if (rows[p] >= 0) next = p;
    }
    entering = next;
    name = "AAA";
    letter = 0;
    if (entering < 0) {
      Save();
      // The count starts with the next tick, giving the table its full showTicks after the last
      // name however long the typing took.
      shownSince = ticks + 1;
    }
  }
}

int ScoreScreen::RunFrame() {
  InputDevice& input = game->input;
  // Must come before the branches below, which read the keys pressed in this tick.
  input.Poll();
  if (entering >= 0) {
    EnterName();
  } else if (ticks - shownSince >= showTicks) {
    // Leaves without drawing or counting the tick.
    return 0;
  } else if (ticks > shownSince && ticks >= GuardTicks) {
    for (int k = 0; k < 256; ++k) {
      if (input.pressed[k]) return 0;
    }
  }
  Draw();
  ++ticks;
  return 1;
}

void ScoreScreen::Draw() {
  Display* display = game->display.get();
  Sprite* target = display->backBuffer.get();
  if (backdrop) backdrop->Blit(0, 0, target);
  target->BeginText();
  target->SelectFont();
  Shadowed(target, 262, TitleY, Red, "HIGH SCORES");
  // Ticks 0 to 12 of each cycle show, 13 to 19 hide, so a new entry starts out visible.
  const bool blinkOn = ticks % BlinkCycle < BlinkShown;
  const auto& entries = table.Entries();
  for (int i = 0; i < ScoreTable::Size; ++i) {
    const int y = FirstRowY + RowSpacing * i;
    const bool isNew = i == rows[0] || i == rows[1];
    const bool typing = entering >= 0 && i == rows[entering];
    std::uint32_t colour = isNew ? Yellow : White;
    // Drawn before the checks below, so ranks appear for empty rows too and do not blink.
    RightAligned(target, RankRight, y, colour, std::to_string(i + 1) + ".");
    if (i >= static_cast<int>(entries.size())) continue;
    if (isNew && !typing && !blinkOn) continue;
    const ScoreEntry& e = entries[static_cast<std::size_t>(i)];
    RightAligned(target, ScoreRight, y, colour, std::to_string(e.score));
    if (typing) {
      for (int l = 0; l < ScoreTable::NameLength; ++l) {
        const bool current = l == letter;
        // In the row being typed only the chosen letter blinks, and the letters come from name
        // because the entry does not have them yet.
        if (current && !blinkOn) continue;
        Shadowed(target, NameX + LetterPitch * l, y, current ? Red : Yellow, std::string(1, name[l]));
      }
    } else {
      Shadowed(target, NameX, y, colour, e.name);
    }
    Shadowed(target, PlayersX, y, colour, std::to_string(e.players) + (e.continued ? "P+" : "P"));
    // A game not played at normal says so before its stage.
    const std::string level = e.difficulty == 0 ? "EASY " : e.difficulty == 2 ? "HARD " : "";
    // The cut to 16 characters includes the level, so "HARD " leaves 11 for the stage and the date
    // column stays free.
    Shadowed(target, StageX, y, colour, (level + e.stage).substr(0, 16));
    Shadowed(target, DateX, y, colour, e.date);
  }
  for (int p = 0; p < result.playerCount && p < 2; ++p) {
    const int x = p == 0 ? 60 : 350;
    Shadowed(target, x, ResultY, Green, "PLAYER " + std::to_string(p + 1));
    RightAligned(target, x + 220, ResultY, Green, std::to_string(result.scores[p]));
  }
  // Shares its line with the name prompt; the two do not meet, since a save is tried only when
  // nobody is typing or at the teardown.
  if (!saveProblem.empty()) Shadowed(target, 60, PromptY, Red, saveProblem.substr(0, 52));
  if (entering >= 0) {
    Shadowed(target, 60, PromptY, Red, "PLAYER " + std::to_string(entering + 1) + ", ENTER YOUR NAME");
    Shadowed(target, 60, HelpY, White, "UP / DOWN: LETTER    LEFT / RIGHT: MOVE    FIRE: DONE");
  }
  target->EndText();
  display->Flip();
}

void ScoreScreen::Resume() {
  // The panel is shaded again only over a picture that was restored, as the constructor does after
  // loading it.
  if (backdrop && backdrop->Restore() == platform::ResultOk) ShadeMenuPanel(backdrop.get());
}

void ScoreScreen::End() {
  // A second call does nothing. RunFrame and Draw use game unchecked, so neither may run after
  // this.
  if (game == nullptr) return;
  Save();
  Display* display = game->display.get();
  PaletteEntry saved[256];
  display->GetPaletteEntries(0, 256, saved);
  display->FadeToBlack(FadeDelay);
  backdrop.reset();
  display->backBuffer->Fill(0);
  display->primary->Fill(0);
  // Put back only after both surfaces are filled with 0, so the faded picture does not return in
  // its old colours.
  display->SetPaletteEntries(0, 256, saved);
  game = nullptr;
}
