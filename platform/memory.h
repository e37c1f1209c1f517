// How the C library keeps the program's memory. A stage's large pictures (a
// background many screens long among them) are freed when it ends; left to
// itself glibc then serves blocks of that size from its heap and keeps their
// pages after they are freed, so the memory at the title menu rises by a
// background's worth from one stage to the next.
#pragma once

namespace platform {

// From now on every block of a megabyte or more has a mapping of its own and
// goes back to the system when it is freed. Called once at start-up.
void GiveLargeBlocksBack();

}  // namespace platform
