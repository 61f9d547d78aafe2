#include "platform/durable_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

std::string ErrorText(int error_number) { return std::strerror(error_number); }

fs::path Beside(const fs::path& target, const std::string& suffix) {
  return target.parent_path() / ("." + target.filename().string() + suffix);
}

bool WriteAll(int fd, std::string_view bytes, int& error_number) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error_number = errno;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

// A file-size limit raises SIGXFSZ in the writing thread, which by default ends the program.
// Held back while the temporary file is written, it leaves the write with its error (EFBIG)
// instead, and is then taken off unless it was already waiting before.
class FileSizeSignalHeld {
 public:
  FileSizeSignalHeld() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGXFSZ) == 1;
    pthread_sigmask(SIG_BLOCK, &signal_, &previous_mask_);
  }
  ~FileSizeSignalHeld() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    if (!was_pending_ && sigismember(&pending, SIGXFSZ) == 1) {
      const timespec now{};
      sigtimedwait(&signal_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
  }
  FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
  FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

 private:
  sigset_t signal_;
  sigset_t previous_mask_;
  bool was_pending_ = false;
};

// Flushes the folder so that the rename itself survives a power cut.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems refuse fsync on a folder; the file is whole either way.
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path FileLock::LockPathFor(const fs::path& target) { return Beside(target, ".lock"); }

fs::path TemporaryPathFor(const fs::path& target) { return Beside(target, ".tmp"); }

std::unique_ptr<FileLock> FileLock::Acquire(const fs::path& target, std::string& error) {
  const fs::path lock_path = LockPathFor(target);
  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A lock file made by another user of a shared folder can still be locked for reading.
  if (fd < 0 && errno == EACCES) fd = ::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrorText(errno);
    return nullptr;
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error = ErrorText(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(fd, target));
}

FileLock::~FileLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

ReadResult ReadFileBytes(const fs::path& file, std::size_t max_bytes, std::string& bytes,
                         std::string& error) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    error = ErrorText(errno);
    return ReadResult::kFailed;
  }
  char buffer[4096];
  while (bytes.size() < max_bytes) {
    const std::size_t want = std::min(sizeof buffer, max_bytes - bytes.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrorText(errno);
      ::close(fd);
      return ReadResult::kFailed;
    }
    if (n == 0) break;
    bytes.append(buffer, std::size_t(n));
  }
  ::close(fd);
  return ReadResult::kRead;
}

bool WriteFileDurably(const FileLock& lock, std::string_view bytes, std::string& error) {
  const fs::path& target = lock.target();
  const fs::path temporary = TemporaryPathFor(target);
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = ErrorText(errno);
    return false;
  }
  int failure = 0;
  struct stat old {};
  // The new file keeps the old one's permissions (a table shared by a group stays shared).
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  bool ok;
  {
    const FileSizeSignalHeld held;
    ok = WriteAll(fd, bytes, failure);
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    failure = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    error = ErrorText(failure);
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

}  // namespace korvane::platform
