// Writers of a table killed at random moments: after every kill the file must hold what the
// writes that had returned left there, or that and the one write in flight, whole, and the
// lock must be free for the next writer. The unit tests run a short trial; the benchmarks a
// long one.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "dos/durable_file.h"
#include "support/file_bytes.h"

namespace korvane::testing {

// What a killed writer had done: how many of its writes had returned, or why it could not
// be run and killed.
struct KilledWriter {
  int returned = 0;
  std::string failure;
};

// Forks a writer that calls write_once until it fails, telling the parent through a pipe
// each time a call returns; kills it delay_us after it started, or after its first write
// returned when wait_for_one is set, so that some rounds see a write land however slow the
// machine.
template <class WriteOnce>
KilledWriter KillAWriter(WriteOnce write_once, int delay_us, bool wait_for_one) {
  KilledWriter result;
  int told[2];
  if (pipe(told) != 0) return {0, "no pipe"};
  const pid_t child = fork();
  if (child < 0) {
    close(told[0]);
    close(told[1]);
    return {0, "fork failed"};
  }
  if (child == 0) {
    close(told[0]);
    for (;;) {
      if (!write_once()) _exit(1);
      if (write(told[1], "w", 1) != 1) _exit(2);
    }
  }
  close(told[1]);
  char mark;
  if (wait_for_one && read(told[0], &mark, 1) == 1) ++result.returned;
  usleep(useconds_t(delay_us));
  kill(child, SIGKILL);
  int status = 0;
  if (waitpid(child, &status, 0) != child) result.failure = "the writer could not be waited for";
  else if (!WIFSIGNALED(status)) result.failure = "the writer failed on its own";
  // The writer is gone, so the pipe ends after what it told.
  char marks[256];
  for (ssize_t n; (n = read(told[0], marks, sizeof marks)) > 0;) result.returned += int(n);
  close(told[0]);
  return result;
}

struct KillTrial {
  int kills = 0;
  int writes = 0;       // writes that returned before their writer was killed
  int cut_landed = 0;   // kills after which the write in flight had landed all the same
};

inline bool WriteLocked(const std::filesystem::path& target, const std::string& bytes) {
  platform::FileError error;
  const auto lock = platform::FileLock::Acquire(target, error);
  return lock && platform::WriteFileDurably(*lock, bytes, error);
}

// Writes `first` to target, then `kills` times starts a writer that rewrites it with
// `second` and `first` in turn and kills it after a random delay of up to max_delay_us
// (every other round after its first write returned). Returns "" or what went wrong.
inline std::string RunKillTrial(const std::filesystem::path& target, const std::string& first,
                                const std::string& second, int kills, uint32_t seed,
                                int max_delay_us, KillTrial& result) {
  result = KillTrial{};
  if (!WriteLocked(target, first)) return "the first write failed";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_us(0, max_delay_us);
  std::string before = first;
  for (int round = 0; round < kills; ++round) {
    int k = 0;
    const KilledWriter killed = KillAWriter(
        [&] { return WriteLocked(target, k++ % 2 ? first : second); }, delay_us(random),
        round % 2 == 1);
    const std::string at = "round " + std::to_string(round) + ": ";
    if (!killed.failure.empty()) return at + killed.failure;
    // After n writes the file holds `before` (n = 0), else the n-th write's table.
    const auto after = [&](int n) { return n == 0 ? before : n % 2 ? second : first; };
    const std::string now = ReadBytes(target);
    if (now != after(killed.returned) && now != after(killed.returned + 1))
      return at + "the file holds " + std::to_string(now.size()) + " bytes after " +
             std::to_string(killed.returned) + " writes returned, not what they left";
    ++result.kills;
    result.writes += killed.returned;
    if (now != after(killed.returned)) ++result.cut_landed;
    before = now;
  }
  if (!WriteLocked(target, first) || ReadBytes(target) != first)
    return "the lock was not free after the last kill";
  return "";
}

}  // namespace korvane::testing
