/*
 * Parses and builds memory images. Loading turns the header's segment and offset into a linear
 * address, checks that the whole range lies on the requested page, and only then lets WriteLinear
 * copy, so a refusal leaves video memory untouched. MakeMemoryImage lays out the same seven bytes
 * in the same order, so the two must change together.
 */
#include "pc/memory_image.h"

#include <cstdio>

namespace korvane::platform {

std::string LoadMemoryImage(VideoMemory& video, const std::vector<unsigned char>& file, int page) {
  if (file.size() < 7) return "the file is too short to hold a memory-image header";
  const uint16_t segment = uint16_t(file[1] | (file[2] << 8));
  const uint16_t offset = uint16_t(file[3] | (file[4] << 8));
  const uint16_t length = uint16_t(file[5] | (file[6] << 8));
  // Subtracting 7 cannot wrap, since shorter files have already returned; bytes beyond the stated
  // length are ignored.
  if (file.size() - 7 < length) return "the file is shorter than its header says";
  const uint64_t base = uint64_t{video.segment()} * 16;
  const uint64_t start = uint64_t{segment} * 16 + offset;
  // Colour page 1 starts at B8000 + 1000 = B9000 hex, which a header can write as B900:0000 or
  // B800:1000.
  const uint64_t wanted = base + uint64_t(video.EffectivePage(page)) * kPageBytes;
  char text[160];
  if (start >= base && start < base + uint64_t(video.page_count()) * kPageBytes &&
      (start < wanted || start >= wanted + kPageBytes)) {
    std::snprintf(text, sizeof text,
                  "its header puts it at %04X:%04X, on page %d of the video memory, but it "
                  "belongs on page %d",
                  segment, offset, int((start - base) / kPageBytes), video.EffectivePage(page));
    return text;
  }
  if (start < wanted || start + length > wanted + kPageBytes ||
      !video.WriteLinear(segment, offset, file.data() + 7, length)) {
    std::snprintf(text, sizeof text,
                  "its header asks for %u bytes at %04X:%04X, outside the video page", length,
                  segment, offset);
    return text;
  }
  return "";
}

// header.length is written as given, not taken from data; if it exceeds data.size(),
// LoadMemoryImage refuses the result.
std::vector<unsigned char> MakeMemoryImage(const MemoryImageHeader& header,
                                           const std::vector<unsigned char>& data) {
  std::vector<unsigned char> out;
  out.reserve(7 + data.size());
  out.push_back(header.type);
  out.push_back(uint8_t(header.segment & 0xFF));
  out.push_back(uint8_t(header.segment >> 8));
  out.push_back(uint8_t(header.offset & 0xFF));
  out.push_back(uint8_t(header.offset >> 8));
  out.push_back(uint8_t(header.length & 0xFF));
  out.push_back(uint8_t(header.length >> 8));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace korvane::platform
