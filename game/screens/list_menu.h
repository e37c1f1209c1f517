// The list menu every menu screen is drawn with: lines at a fixed left
// edge and spacing, each over a black copy two pixels lower and to the
// right, the highlighted one red and the others white (a line may carry a
// value drawn in a column of its own, and a colour of its own); Up and Down
// move the highlight with a click, wrapping at both ends. A long list shows
// the part around the highlight. What the screens read from the keys (each
// player's directions, Return, a pad's A and B) is gathered here too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Game;
class Sprite;

struct ListLayout {
  int x = 400;        // left edge of the texts
  int top = 100;      // y of the first line shown
  int spacing = 30;   // from one line to the next
  int valueX = 0;     // left edge of the values; 0 when there are none
  int visible = 0;    // lines shown at once; 0: all of them
};

struct ListLine {
  std::string text;
  std::string value;
  std::uint32_t colour = 0;  // 0: white, or red when highlighted
};

// Up and down pressed in one frame each move (and click) and so cancel out.
void MoveInList(int* selected, int count, bool up, bool down);

// The first line shown so that selected is in view (0 when all fit).
int FirstShownLine(const ListLayout& layout, int count, int selected);

// Draws the lines between BeginText and EndText of target.
void DrawList(Sprite* target, const ListLayout& layout, const std::vector<ListLine>& lines, int selected);

// A text with its black copy two pixels lower and to the right.
void PrintShadowed(Sprite* target, int x, int y, std::uint32_t colour, const std::string& text);

// What a menu screen does with this poll's keys and pad buttons: each
// player's bound directions, the arrows and the keypad's 8 2 4 6 move;
// Return, a pad's A or Start choose; a pad's B goes back (Escape comes as a
// window message). Each is one press, however many keys made it.
struct MenuKeys {
  bool up = false, down = false, left = false, right = false;
  bool choose = false, back = false;
  bool any = false;  // any key or button went down
};
MenuKeys ReadMenuKeys(const Game& game);

// The title picture with the shaded, framed panel the high-score table
// stands on, drawn onto the picture itself.
void ShadeMenuPanel(Sprite* picture);

// Colours of the menu texts (0x00BBGGRR, as the drawing context takes them).
constexpr std::uint32_t MenuBlack = 0x000000;
constexpr std::uint32_t MenuRed = 0x0000FF;
constexpr std::uint32_t MenuWhite = 0xFFFFFF;
constexpr std::uint32_t MenuYellow = 0x00FFFF;
constexpr std::uint32_t MenuGreen = 0x00FF00;
