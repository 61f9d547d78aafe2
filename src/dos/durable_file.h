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

// Why a write could not be made. in_the_way names the file when one of the names the writer
// keeps for itself (the lock, the temporary file) is taken by something it will not use: a
// link, a folder, a special file.
struct FileError {
  std::string reason;
  std::filesystem::path in_the_way;
};

// An exclusive advisory lock (flock) on a lock file beside a target file, held for the
// object's lifetime. Every writer of the target holds it, so a read-modify-write under it
// sees every earlier write.
class FileLock {
 public:
  // Waits (blocking, without polling) until the lock is held; nullptr with error set when the
  // lock file cannot be opened or is not a plain file of one name (it is opened without
  // following a link, so nothing is ever created or locked elsewhere).
  static std::unique_ptr<FileLock> Acquire(const std::filesystem::path& target, FileError& error);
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

// Whether a read goes through a symbolic link: files the program also writes are never read
// through one; a file it only reads may be a link the player made (a dotfile kept elsewhere).
enum class Links { kNeverFollowed, kFollowed };

// Reads at most max_bytes of a plain file, never through a link (unless links says so) and
// never waiting on a special file. kMissing when there is no such file; kFailed (error set)
// when it exists but cannot be read or is not a plain file.
ReadResult ReadFileBytes(const std::filesystem::path& file, std::size_t max_bytes,
                         std::string& bytes, std::string& error,
                         Links links = Links::kNeverFollowed);

// Replaces the locked target with bytes: a temporary file beside it is created afresh (whatever
// had its name is removed first, and the file is never opened through a link), written and
// flushed to disk, then renamed over the target, and the folder is flushed. On failure (error
// set) the target is untouched and the temporary file is gone. The lock is required because
// the temporary file's name is fixed: one writer at a time, and a temporary file left by a
// killed writer is simply replaced by the next one.
bool WriteFileDurably(const FileLock& lock, std::string_view bytes, FileError& error);

// Keeps the locked target as it is under BackupPathFor, replacing an older copy there: a
// second name for the same file, made under a temporary name and renamed into place, so that
// the target's next rewrite leaves it behind whole. False, with error set and the target
// untouched, when that cannot be done (a file system without hard links among others).
bool KeepAside(const FileLock& lock, FileError& error);

// Makes folder, and the folders above it, when missing: true when it is a folder now; false,
// with error set, when it cannot be made or something else has its name.
bool MakeFolder(const std::filesystem::path& folder, std::string& error);

// ".<name>.tmp" beside the target.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
// "<name>.bak" beside the target.
std::filesystem::path BackupPathFor(const std::filesystem::path& target);

}  // namespace korvane::platform
