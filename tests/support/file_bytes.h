// A file's bytes, read or written whole, for the tests of the files the program keeps.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvane::testing {

// "" for a file that cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace korvane::testing
