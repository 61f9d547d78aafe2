// Writers of a table killed at random moments: after every kill the file must hold one of
// the two tables it was rewritten with, whole, and the lock must be free for the next writer.
// The unit tests run a short trial; the benchmarks a long one.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/durable_file.h"

namespace korvane::testing {

struct KillTrial {
  int kills = 0;
  int first_seen = 0;   // kills after which the file held the first table
  int second_seen = 0;  // ... the second
};

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool WriteLocked(const std::filesystem::path& target, const std::string& bytes) {
  platform::FileError error;
  const auto lock = platform::FileLock::Acquire(target, error);
  return lock && platform::WriteFileDurably(*lock, bytes, error);
}

// Writes `first` to target, then `kills` times starts a writer that rewrites it with the two
// tables in turn and kills it after a random delay of up to max_delay_us. Returns "" or what
// went wrong; result counts the kills and which table stood after each.
inline std::string RunKillTrial(const std::filesystem::path& target, const std::string& first,
                                const std::string& second, int kills, uint32_t seed,
                                int max_delay_us, KillTrial& result) {
  result = KillTrial{};
  if (!WriteLocked(target, first)) return "the first write failed";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_us(0, max_delay_us);
  for (int round = 0; round < kills; ++round) {
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
      for (int k = 0;; ++k)
        if (!WriteLocked(target, k % 2 ? first : second)) _exit(1);
    }
    usleep(useconds_t(delay_us(random)));
    kill(child, SIGKILL);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "the writer could not be waited for";
    if (!WIFSIGNALED(status)) return "round " + std::to_string(round) + ": the writer failed on its own";
    const std::string now = ReadWhole(target);
    if (now != first && now != second)
      return "round " + std::to_string(round) + ": the file holds " + std::to_string(now.size()) +
             " bytes of neither table";
    ++result.kills;
    (now == first ? result.first_seen : result.second_seen)++;
  }
  if (!WriteLocked(target, first) || ReadWhole(target) != first)
    return "the lock was not free after the last kill";
  return "";
}

}  // namespace korvane::testing
