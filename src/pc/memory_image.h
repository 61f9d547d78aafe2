// The memory-image loader: a 7-byte header (type, segment, offset, length; little-endian)
// followed by the bytes to copy. Images load only into emulated video memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/video_memory.h"

namespace korvane::platform {

struct MemoryImageHeader {
  uint8_t type = 0xFD;
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint16_t length = 0;
};

// The header and one page of data: no image that stays on its page is larger. A file of more
// bytes is refused before it is read.
inline constexpr std::size_t kLargestMemoryImage = 7 + kPageBytes;

// Copies the image into the given page of video memory, the one its caller loads it onto.
// Returns "" on success, else a message saying why the file was refused (a header for another
// page or for a place outside video memory, a file shorter than its header says); nothing is
// written then.
std::string LoadMemoryImage(VideoMemory& video, const std::vector<unsigned char>& file, int page);

// The bytes of an image file for the given header and data.
std::vector<unsigned char> MakeMemoryImage(const MemoryImageHeader& header,
                                           const std::vector<unsigned char>& data);

}  // namespace korvane::platform
