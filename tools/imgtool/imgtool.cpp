// imgtool: compiles a screen source (the text form of an 80 x 25 screen, see data/README.md)
// into a memory image, and turns an image back into a source for review.
//
//   imgtool compile <source.txt> <image>
//   imgtool decompile <image> <source.txt>
#include <cstdio>
#include <string>
#include <string_view>

#include "imgtool/screen_source.h"

namespace {

int Usage() {
  std::fputs(
      "usage: imgtool compile <source.txt> <image>\n"
      "       imgtool decompile <image> <source.txt>\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string_view command = argv[1];
  std::string error;
  if (command == "compile") error = korvane::platform::CompileScreenFile(argv[2], argv[3]);
  else if (command == "decompile") error = korvane::platform::DecompileScreenFile(argv[2], argv[3]);
  else return Usage();
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
