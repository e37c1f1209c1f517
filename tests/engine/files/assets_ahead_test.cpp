// Assets read ahead: taken while the file is the one that was read, never
// once it has been rewritten or replaced, and never for a file that could
// not be read, expanded or (a picture) decoded, which its loader then reads
// and reports for itself.
#include "engine/files/assets_ahead.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/packed_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void WriteBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A 2 x 1 picture of 8 bits with a two-colour table: bottom-up rows of 4 bytes.
Bytes TinyBitmap(std::uint8_t left, std::uint8_t right) {
  return {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
          1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 255, 255, 255, 0, left, right, 0, 0};
}

const Bytes Words = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};

TEST(AssetsAhead, AreTakenOnlyWhileTheFileIsTheOneRead) {
  WriteBytes("ONE.PIC", PackBytes(TinyBitmap(0, 1)));
  WriteBytes("WORDS.PIC", PackBytes(Words));
  WriteBytes("BROKEN.PIC", {9, 0, 0, 0});  // claims 9 bytes and holds none
  WriteBytes("RING.snd", PackBytes(Words));
  WriteBytes("MOVED.snd", PackBytes(Words));
  ReadAssetsAhead({"ONE.PIC", "WORDS.PIC", "BROKEN.PIC", "MISSING.PIC"}, {"RING.snd", "MOVED.snd"});

  const platform::Bitmap* one = PictureReadAhead("ONE.PIC");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->width, 2);
  EXPECT_EQ(one->indices, (Bytes{0, 1}));
  ASSERT_NE(ExpansionReadAhead("ONE.PIC"), nullptr);
  EXPECT_EQ(*ExpansionReadAhead("ONE.PIC"), TinyBitmap(0, 1));
  // Expanded but no picture: the picture's loader finds "not a picture" itself.
  EXPECT_EQ(PictureReadAhead("WORDS.PIC"), nullptr);
  ASSERT_NE(ExpansionReadAhead("WORDS.PIC"), nullptr);
  EXPECT_EQ(*ExpansionReadAhead("WORDS.PIC"), Words);
  for (const char* unread : {"BROKEN.PIC", "MISSING.PIC", "ELSE.PIC"}) {
    EXPECT_EQ(ExpansionReadAhead(unread), nullptr) << unread;
    EXPECT_EQ(PictureReadAhead(unread), nullptr) << unread;
  }
  ASSERT_NE(ExpansionReadAhead("RING.snd"), nullptr);

  // Rewritten in place, or replaced by another file of the same size.
  WriteBytes("RING.snd", PackBytes(Bytes{1, 2, 3}));
  WriteBytes("OTHER.snd", PackBytes(Words));
  ASSERT_EQ(std::rename("OTHER.snd", "MOVED.snd"), 0);
  EXPECT_EQ(ExpansionReadAhead("RING.snd"), nullptr);
  EXPECT_EQ(ExpansionReadAhead("MOVED.snd"), nullptr);

  ForgetAssetsReadAhead();
  EXPECT_EQ(PictureReadAhead("ONE.PIC"), nullptr);
}

}  // namespace
