#include <gtest/gtest.h>

#include "pc/memory_image.h"

namespace korvane::platform {
namespace {

std::vector<unsigned char> Image(uint16_t segment, uint16_t offset, uint16_t length,
                                 size_t data_bytes) {
  std::vector<unsigned char> data(data_bytes, 0x5A);
  return MakeMemoryImage(MemoryImageHeader{0xFD, segment, offset, length}, data);
}

TEST(MemoryImage, LoadsCellsWhereTheHeaderSays) {
  struct Case {
    uint16_t segment, offset;
    int page, first_byte;
  } cases[] = {
      {0xB800, 0, 0, 0},
      {0xB800, 0x1000, 1, 0},
      {0xB900, 0x0010, 1, 0x10},  // B900:0010 is B800:1010
  };
  for (const Case& c : cases) {
    VideoMemory video;
    EXPECT_EQ(LoadMemoryImage(video, Image(c.segment, c.offset, 4000, 4000), c.page), "");
    EXPECT_EQ(video.ReadByte(c.page, c.first_byte), 0x5A);
    EXPECT_EQ(video.ReadByte(c.page, c.first_byte + 3999), 0x5A);
    EXPECT_NE(video.ReadByte(c.page == 0 ? 1 : 0, 0), 0x5A);
  }
}

TEST(MemoryImage, RefusesWritesOutsideOnePageAndWritesNothing) {
  struct Case {
    uint16_t segment, offset, length;
    size_t data;
  } cases[] = {
      {0x0000, 0, 4000, 4000},       // the interrupt table
      {0xB800, 0x0100, 4000, 4000},  // runs past page 0
      {0xB800, 0x7FF0, 32, 32},      // past the end of video memory
      {0xB000, 0, 4000, 4000},       // the monochrome segment on a colour adapter
      {0xB800, 0, 4000, 100},        // shorter than its header says
  };
  for (const Case& c : cases) {
    VideoMemory video;
    const std::string error =
        LoadMemoryImage(video, Image(c.segment, c.offset, c.length, c.data), 0);
    EXPECT_FALSE(error.empty()) << std::hex << c.segment << ":" << c.offset;
    for (int p = 0; p < kColourPages; ++p)
      for (int i = 0; i < kPageBytes; i += 97) ASSERT_NE(video.ReadByte(p, i), 0x5A);
  }
  VideoMemory video;
  EXPECT_FALSE(LoadMemoryImage(video, {0xFD, 0x00, 0xB8}, 0).empty());
}

// The caller names the page an image goes to; a header for another page of video memory is
// refused with both pages named, however it spells the address.
TEST(MemoryImage, AHeaderForAnotherPageThanTheCallersIsRefused) {
  struct Case {
    uint16_t segment, offset;
    int page;
    const char* refusal;  // nullptr: loaded
  } cases[] = {
      {0xB900, 0x0000, 0, "its header puts it at B900:0000, on page 1 of the video memory, but it "
                          "belongs on page 0"},
      {0xB800, 0x1000, 0, "its header puts it at B800:1000, on page 1 of the video memory, but it "
                          "belongs on page 0"},
      {0xB800, 0x0000, 2, "its header puts it at B800:0000, on page 0 of the video memory, but it "
                          "belongs on page 2"},
      {0xB000, 0x8000, 0, nullptr},  // B000:8000 is B800:0000
      {0xBA00, 0x0000, 2, nullptr},
  };
  for (const Case& c : cases) {
    VideoMemory video;
    const std::string refusal = LoadMemoryImage(video, Image(c.segment, c.offset, 4000, 4000), c.page);
    EXPECT_EQ(refusal, c.refusal ? c.refusal : "") << std::hex << c.segment << ":" << c.offset;
    for (int p = 0; p < kColourPages; ++p)
      EXPECT_EQ(video.ReadByte(p, 0) == 0x5A, !c.refusal && p == c.page) << p;
  }
}

TEST(MemoryImage, MonochromeAdapterTakesOnlyItsOwnPage) {
  VideoMemory video(true);
  EXPECT_EQ(LoadMemoryImage(video, Image(0xB000, 0, 4000, 4000), 0), "");
  EXPECT_EQ(video.ReadByte(0, 0), 0x5A);
  EXPECT_FALSE(LoadMemoryImage(video, Image(0xB800, 0, 4000, 4000), 0).empty());
}

}  // namespace
}  // namespace korvane::platform
