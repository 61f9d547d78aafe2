// Files that must never be lost: whole-file replacement that leaves either the old contents or
// the new ones, whatever happens (a crash, a full disk, a second copy of the program).
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace korvane::platform {

// An exclusive advisory lock (flock) on a lock file beside a target file, held for the
// object's lifetime. Every writer of the target holds it, so a read-modify-write under it
// sees every earlier write.
class FileLock {
 public:
  // Waits (blocking, without polling) until the lock is held; nullptr with error set when the
  // lock file cannot be opened.
  static std::unique_ptr<FileLock> Acquire(const std::filesystem::path& target, std::string& error);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // ".<name>.lock" beside the target.
  static std::filesystem::path LockPathFor(const std::filesystem::path& target);

 private:
  FileLock(int fd, std::filesystem::path target) : fd_(fd), target_(std::move(target)) {}
  int fd_;
  std::filesystem::path target_;
};

enum class ReadResult { kRead, kMissing, kFailed };

// Reads at most max_bytes of a file. kMissing when there is no such file; kFailed (error set)
// when it exists but cannot be read.
ReadResult ReadFileBytes(const std::filesystem::path& file, std::size_t max_bytes,
                         std::string& bytes, std::string& error);

// Replaces the locked target with bytes: a temporary file beside it is written and flushed to
// disk, then renamed over the target, and the folder is flushed. On failure (error set) the
// target is untouched and the temporary file is gone. The lock is required because the
// temporary file's name is fixed: one writer at a time, and a temporary file left by a killed
// writer is simply overwritten by the next one.
bool WriteFileDurably(const FileLock& lock, std::string_view bytes, std::string& error);

// ".<name>.tmp" beside the target.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

}  // namespace korvane::platform
