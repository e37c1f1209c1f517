// How the C library keeps the program's memory. A stage's large pictures (a
// background many screens long among them) are freed when it ends; left to
// itself glibc then serves blocks of that size from its heap and keeps their
// pages after they are freed, so the memory at the title menu rises by a
// background's worth from one stage to the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// From now on every block of a megabyte or more has a mapping of its own and
// goes back to the system when it is freed. Called once at start-up.
void GiveLargeBlocksBack();

// Memory the system has not yet given a page for is given it at its first
// write, one page fault at a time; in a virtual machine a fault costs several
// microseconds, and a picture of 640 x 480 takes 75 of them. This asks for the
// whole pages inside [start, start + bytes) in one call, keeping what they
// hold. Ranges under 16 KB, and systems without the call, are left as they are.
void PopulatePages(void* start, std::size_t bytes);

// Gives block room for bytes in a new allocation whose pages are populated,
// keeping its contents: what is written into it next costs no page faults.
void ReserveFresh(std::vector<std::uint8_t>& block, std::size_t bytes);

}  // namespace platform
