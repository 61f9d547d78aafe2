/*
 * Decides which folder the data files are read from and which one takes the score files, then
 * finds files there by DOS name. Locate runs ChooseData first; its note of whether the user chose
 * the folder tells LocateScores if the tables may stay beside the data. Resolve does the look-ups
 * by listing a folder and comparing names in the form CanonicalDosName gives, and the existence
 * check, the reading and the score paths all build on it.
 */
#include "dos/dos_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "dos/ascii_case.h"

namespace korvane::platform {
namespace fs = std::filesystem;

std::string CanonicalDosName(std::string_view name) {
  std::string out(name);
  while (!out.empty() && out.back() == '\0') out.pop_back();  // callers may append character 0
  // Just one dot goes: "SCORES." becomes "SCORES", but "SCORES.." keeps one.
  if (!out.empty() && out.back() == '.') out.pop_back();
  return AsciiUpper(out);
}

GameDirectory::GameDirectory(fs::path data, fs::path scores, std::string scores_problem)
    : data_(std::move(data)), scores_(std::move(scores)), scores_problem_(std::move(scores_problem)) {}

namespace {
// Making or renaming a file in a folder takes both write and search permission on it.
bool Writable(const fs::path& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

std::string HomeFromPasswordDatabase() {
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

// One file stands for the whole set: a folder counts as holding the data when this name resolves
// to a plain file in it.
bool HoldsDataFiles(const fs::path& folder) {
  return GameDirectory::Resolve(folder, "Korvane.img").has_value();
}
}  // namespace

namespace {
// An XDG base folder: the variable when it holds an absolute path (a relative one is invalid
// by the base-directory rules and is ignored: taken relative to the working directory, the
// files would move with every cd), else below_home in HOME, else in the home folder the
// password database names; empty when there is none.
fs::path XdgBaseFolder(const char* variable, const fs::path& below_home,
                       std::string (*password_home)()) {
  // An empty variable is not an absolute path either, so it falls through to HOME.
  if (const char* xdg = std::getenv(variable); xdg && fs::path(xdg).is_absolute()) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / below_home;
  if (const std::string own = (password_home ? password_home : HomeFromPasswordDatabase)();
      !own.empty())
    return fs::path(own) / below_home;
  return {};
}
}  // namespace

fs::path PerUserFolder(std::string (*password_home)()) {
  const fs::path base = XdgBaseFolder("XDG_DATA_HOME", fs::path(".local") / "share", password_home);
  // An empty base is returned as it is; joined with "korvane" it would become a folder relative to
  // the working directory.
  return base.empty() ? base : base / "korvane";
}

fs::path PerUserSettingsFile(std::string (*password_home)()) {
  const fs::path base = XdgBaseFolder("XDG_CONFIG_HOME", ".config", password_home);
  return base.empty() ? base : base / "korvane" / "settings";
}

GameDirectory GameDirectory::Locate(const std::vector<fs::path>& installed_places) {
  return Locate(installed_places, Writable);
}

GameDirectory GameDirectory::Locate(const std::vector<fs::path>& installed_places,
                                    bool (*writable)(const fs::path&),
                                    std::string (*password_home)()) {
  return LocateScores(ChooseData(installed_places), writable, password_home);
}

GameDirectory GameDirectory::ChooseData(const std::vector<fs::path>& installed_places) {
  GameDirectory chosen;
  // The named folder is taken without looking for the data files in it, and no other place is
  // tried, so a wrong value shows up later as missing files.
  if (const char* home = std::getenv("KORVANE_HOME"); home && *home) {
    chosen.data_ = home;
    chosen.searched_ = {chosen.data_};
    chosen.named_by_variable_ = true;
    chosen.user_chose_ = true;
    return chosen;
  }
  // The working directory may no longer exist; it is then left out of the search and of searched_.
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (!ec) {
    chosen.searched_.push_back(cwd);
    if (HoldsDataFiles(cwd)) {
      chosen.data_ = cwd;
      chosen.user_chose_ = true;
      return chosen;
    }
  }
  for (const fs::path& place : installed_places) {
    chosen.searched_.push_back(place);
    if (HoldsDataFiles(place)) {
      chosen.data_ = place;
      return chosen;
    }
  }
  // Nothing held the data: the last place still becomes data(), with user_chose_ left false, so no
  // tables are put there.
  if (!installed_places.empty()) chosen.data_ = installed_places.back();
  return chosen;
}

GameDirectory GameDirectory::LocateScores(GameDirectory found, bool (*writable)(const fs::path&),
                                          std::string (*password_home)()) {
  // Fills in the score fields of found and returns a copy, so data_, searched_ and the flags from
  // ChooseData carry over.
  const auto with_scores = [&found](fs::path scores, std::string problem = {}) {
    found.scores_ = std::move(scores);
    found.scores_problem_ = std::move(problem);
    return found;
  };
  const fs::path data = found.data_;
  // Tables beside data the user chose; an installed or build-tree folder keeps none, so that
  // they outlive a rebuild and a reinstall.
  if (found.user_chose_ && writable(data)) return with_scores(data);
  // Reached for an installed folder, or for a chosen one that is not writable. Each failure below
  // leaves scores_ empty and gives the reason in scores_problem_.
  const fs::path scores = PerUserFolder(password_home);
  if (scores.empty())
    return with_scores({}, "the game directory is not writable, and there is no home folder to "
                           "keep the tables in instead (" + std::string(kNoHomeFolder) + ")");
  std::error_code ec;
  fs::create_directories(scores, ec);
  if (ec) return with_scores({}, "the folder " + scores.string() + " cannot be made: " + ec.message());
  if (!fs::is_directory(scores, ec))
    return with_scores({}, scores.string() + " is not a folder");
  return with_scores(scores);
}

// Both sides are put in canonical form, so "scores.dat" on disk answers to "SCORES.DAT". An empty
// or unreadable folder makes the listing fail at once and gives nullopt.
std::optional<fs::path> GameDirectory::Resolve(const fs::path& folder, std::string_view dos_name,
                                               bool any_kind) {
  const std::string wanted = CanonicalDosName(dos_name);
  // DOS names have no directory part: a separator never leads out of the folder.
  if (wanted.empty() || wanted.find('/') != std::string::npos || wanted == "." || wanted == "..")
    return std::nullopt;
  std::error_code ec;
  // Cut at the first character 0, which callers may append, so that the path can equal a listed
  // entry.
  const fs::path exact = folder / std::string(dos_name.substr(0, dos_name.find('\0')));
  std::optional<fs::path> found;
  // A successful increment clears ec, so an entry whose type cannot be read is skipped without
  // ending the listing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (CanonicalDosName(name) != wanted) continue;
    if (!any_kind && !it->is_regular_file(ec)) continue;
    if (it->path() == exact) return exact;  // the exact spelling wins over other cases
    // Without an exact match the first entry listed is kept; the listing order is up to the file
    // system.
    if (!found) found = it->path();
  }
  return found;
}

bool GameDirectory::FileExists(std::string_view dos_name) const {
  const auto path = Resolve(data_, dos_name);
  if (!path) return false;
  return access(path->c_str(), R_OK) == 0;
}

std::optional<std::vector<unsigned char>> GameDirectory::ReadDataFile(
    std::string_view dos_name, std::size_t max_bytes, std::uintmax_t* too_long) const {
  const auto path = Resolve(data_, dos_name);
  if (!path) return std::nullopt;
  // Never waits on a special file that took the name after the look-up.
  const int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The open descriptor is examined, not the path, so the file checked is the very one read below.
  struct stat seen {};
  if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // An oversized file is turned away by its reported length before a byte is read; a length equal
  // to max_bytes is still accepted.
  if (std::uintmax_t(seen.st_size) > max_bytes) {
    ::close(fd);
    if (too_long) *too_long = std::uintmax_t(seen.st_size);
    return std::nullopt;
  }
  std::vector<unsigned char> bytes;
  unsigned char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > max_bytes) {  // it grew while being read
      ::close(fd);
      // Here the count is what has been read so far, at most one buffer beyond max_bytes.
      if (too_long) *too_long = bytes.size();
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

std::optional<fs::path> GameDirectory::ResolveScoreFile(std::string_view dos_name) const {
  if (auto p = Resolve(scores_, dos_name, true)) return p;
  // With the same folder for both, a second look would find nothing new. With scores_ empty the
  // first look fails and the data folder is still searched.
  if (scores_ != data_) return Resolve(data_, dos_name, true);
  return std::nullopt;
}

// An existing "scores.dat" is reused for "SCORES.DAT", so no second table appears beside it in
// another case. A new file keeps the caller's spelling, less one trailing dot.
fs::path GameDirectory::ScoreFilePath(std::string_view dos_name) const {
  if (auto existing = Resolve(scores_, dos_name, true)) return *existing;
  std::string name(dos_name.substr(0, dos_name.find('\0')));
  if (!name.empty() && name.back() == '.') name.pop_back();
  return scores_ / name;
}

}  // namespace korvane::platform

namespace korvane::platform {

std::vector<fs::path> InstalledDataPlaces(const fs::path& executable, const fs::path& data_from_binary,
                                          const fs::path& configured) {
  std::vector<fs::path> places;
  const auto add = [&places](const fs::path& place) {
    // Normalised by text alone, so "/opt/bin/../share" and "/opt/share" count as one place, and
    // the earlier position in the order is kept.
    const fs::path normal = place.lexically_normal();
    for (const fs::path& known : places)
      if (known == normal) return;
    places.push_back(normal);
  };
  // Without a known executable only the configured folder is left, so the list is never empty.
  if (!executable.empty()) {
    const fs::path folder = executable.parent_path();
    add(folder / data_from_binary);
    add(folder / "share" / "korvane");
  }
  add(configured);
  return places;
}

fs::path RunningExecutable() {
  std::error_code ec;
  // Linux keeps this link to the running program's file; where it cannot be read the result is an
  // empty path, which InstalledDataPlaces accepts.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

}  // namespace korvane::platform
