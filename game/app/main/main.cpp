// nadir-blaze: the game on the desktop. No options; it runs in the folder
// that holds its pictures, sounds, music and STAGE1.SRT.
#include "game/app/application.h"

int main() { return RunProgram(); }
