// The memory-image loader: a 7-byte header (type, segment, offset, length; little-endian)
// followed by the bytes to copy. Images load only into emulated video memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video_memory.h"

namespace korvane::platform {

struct MemoryImageHeader {
  uint8_t type = 0xFD;
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint16_t length = 0;
};

// Copies the image into video memory. Returns "" on success, else a message saying why the
// file was refused; nothing is written then.
std::string LoadMemoryImage(VideoMemory& video, const std::vector<unsigned char>& file);

// The bytes of an image file for the given header and data.
std::vector<unsigned char> MakeMemoryImage(const MemoryImageHeader& header,
                                           const std::vector<unsigned char>& data);

}  // namespace korvane::platform
