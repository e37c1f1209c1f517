// Packed assets read ahead: while the window comes up, the pictures and
// sounds that start-up loads are read and expanded, and the pictures
// decoded, as work ahead (platform/work_ahead.h). A loader takes what was
// read only while the file is still the one read then: the same device,
// inode, size and modification time before and after the reading and when
// it is taken. Anything else, and anything that could not be read, expanded
// or decoded ahead, the loader reads for itself as ever, and so names a
// file that cannot be read as ever.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

// Starts reading these packed files ahead (the pictures are decoded too),
// in place of any reading before.
void ReadAssetsAhead(std::vector<std::string> pictures, std::vector<std::string> others);

// The expansion of the packed file, when it was read ahead and is still
// that file; else null. The first of these calls waits for the reading.
const std::vector<std::uint8_t>* ExpansionReadAhead(const char* packedName);
// The picture decoded from it, on the same terms.
const platform::Bitmap* PictureReadAhead(const char* packedName);

// Waits for the reading and lets go of all it read: start-up is over.
void ForgetAssetsReadAhead();
