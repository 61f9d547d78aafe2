#include "dos/durable_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

std::string ErrorText(int error_number) { return std::strerror(error_number); }

// What a file that is not a plain one is, for a message.
std::string KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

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

fs::path BackupPathFor(const fs::path& target) {
  return target.parent_path() / (target.filename().string() + ".bak");
}

std::unique_ptr<FileLock> FileLock::Acquire(const fs::path& target, FileError& error) {
  const fs::path lock_path = LockPathFor(target);
  const std::string name = lock_path.filename().string();
  // No link is followed and no special file waited on; the file is only ever locked, never
  // written, so one that another user of a shared folder made serves as well as ours.
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  if (fd < 0 && errno == EACCES) fd = ::open(lock_path.c_str(), O_RDONLY | kFlags);
  if (fd < 0) {
    const int failure = errno;
    struct stat seen {};
    if (failure == ELOOP || (::lstat(lock_path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode))) {
      error = {"its lock file " + name + " is " +
                   (failure == ELOOP ? std::string("a symbolic link") : KindOf(seen.st_mode)),
               lock_path};
    } else {
      error = {ErrorText(failure), {}};
    }
    return nullptr;
  }
  struct stat seen {};
  if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_nlink != 1) {
    error = {"its lock file " + name + " is " +
                 (S_ISREG(seen.st_mode) ? std::string("a hard link to another file")
                                        : KindOf(seen.st_mode)),
             lock_path};
    ::close(fd);
    return nullptr;
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error = {ErrorText(errno), {}};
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
                         std::string& error, Links links) {
  bytes.clear();
  const int no_follow = links == Links::kFollowed ? 0 : O_NOFOLLOW;
  const int fd = ::open(file.c_str(), O_RDONLY | no_follow | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    error = errno == ELOOP ? "it is a symbolic link, which is never followed" : ErrorText(errno);
    return ReadResult::kFailed;
  }
  struct stat seen {};
  if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
    error = "it is " + KindOf(seen.st_mode) + ", not a plain file";
    ::close(fd);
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

bool KeepAside(const FileLock& lock, FileError& error) {
  const fs::path& target = lock.target();
  const fs::path backup = BackupPathFor(target);
  const fs::path temporary = TemporaryPathFor(backup);
  const std::string kept_as = "the file could not be kept as " + backup.filename().string();
  // As for the table's own temporary file: what has the name goes first.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    error = {kept_as + ": " + ErrorText(errno), temporary};
    return false;
  }
  if (::link(target.c_str(), temporary.c_str()) != 0) {
    error = {kept_as + ": " + ErrorText(errno), errno == EEXIST ? temporary : fs::path()};
    return false;
  }
  if (::rename(temporary.c_str(), backup.c_str()) != 0) {
    const int failure = errno;
    ::unlink(temporary.c_str());
    error = {kept_as + ": " + ErrorText(failure), failure == EISDIR ? backup : fs::path()};
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

bool WriteFileDurably(const FileLock& lock, std::string_view bytes, FileError& error) {
  const fs::path& target = lock.target();
  const fs::path temporary = TemporaryPathFor(target);
  // Under the lock, whatever has the temporary name is no writer's work in progress: a file
  // left by a killed writer, or a link planted there. Its name goes (what it links to stays
  // as it is), and the file is made afresh; a link planted in between makes the open fail.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    error = {ErrorText(errno), temporary};
    return false;
  }
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = {ErrorText(errno), errno == EEXIST ? temporary : fs::path()};
    return false;
  }
  int failure = 0;
  struct stat old {};
  // The new file keeps the old one's read and write bits (a table shared by a group stays
  // shared), never its set-id or execute bits: a data file planted with them in a shared
  // folder would otherwise come back as a set-id program of whoever rewrote it.
  constexpr mode_t kReadWrite = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
  if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(fd, old.st_mode & kReadWrite);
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
    error = {ErrorText(failure), {}};
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

bool MakeFolder(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && fs::is_directory(folder, ec)) return true;
  error = ec ? ec.message() : "it is not a folder";
  return false;
}

}  // namespace korvane::platform
