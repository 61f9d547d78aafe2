// DOS file names over the host file system: the "current directory" is the game directory,
// names are case-insensitive and a trailing dot means "no extension".
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

class GameDirectory {
 public:
  // data: where the data files are read; scores: where the high-score files are written
  // (the same folder when it is writable). Without a folder for them, scores is empty and
  // scores_problem says why.
  GameDirectory(std::filesystem::path data, std::filesystem::path scores,
                std::string scores_problem = {});
  GameDirectory() = default;

  // KORVANE_HOME when set (then there only); else the working directory when it holds the
  // data files; else the first of installed_places that holds them, else the last of them.
  // Scores stay beside the data the user chose (KORVANE_HOME, the working directory) when it
  // is writable; otherwise they go to $XDG_DATA_HOME/korvane, else ~/.local/share/korvane of
  // HOME, else of the home folder the password database names; never to a folder other users
  // share.
  static GameDirectory Locate(const std::vector<std::filesystem::path>& installed_places);
  // The same, with the writability test and the password database's home folder ("" for
  // none) given: tests use them, for root can write anywhere.
  static GameDirectory Locate(const std::vector<std::filesystem::path>& installed_places,
                              bool (*writable)(const std::filesystem::path&),
                              std::string (*password_home)() = nullptr);

  // The folders Locate looked in for the data files, in order, and whether KORVANE_HOME
  // named the only one.
  const std::vector<std::filesystem::path>& searched() const { return searched_; }
  bool named_by_variable() const { return named_by_variable_; }

  const std::filesystem::path& data() const { return data_; }
  const std::filesystem::path& scores() const { return scores_; }
  const std::string& scores_problem() const { return scores_problem_; }

  // The existing file a DOS name refers to, looked up in folder; nullopt when there is none.
  // Only plain files count, unless any_kind: then whatever has the name (a link, a folder, a
  // special file) is found too, so that it can be refused by name rather than overlooked.
  static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder,
                                                      std::string_view dos_name,
                                                      bool any_kind = false);
  // DOS open for reading: true when the file exists and can be opened.
  bool FileExists(std::string_view dos_name) const;
  // The whole file, or nullopt when it cannot be read. A file longer than max_bytes is not
  // read at all: nullopt, with *too_long (when given) set to its length.
  std::optional<std::vector<unsigned char>> ReadDataFile(std::string_view dos_name,
                                                         std::size_t max_bytes = SIZE_MAX,
                                                         std::uintmax_t* too_long = nullptr) const;

  // Score files, of any kind: looked for where they are written first, then beside the data.
  std::optional<std::filesystem::path> ResolveScoreFile(std::string_view dos_name) const;
  // Where a score file of that DOS name is to be written (an existing file of another case
  // is kept under its name). Only when scores() is not empty.
  std::filesystem::path ScoreFilePath(std::string_view dos_name) const;

 private:
  static GameDirectory ChooseData(const std::vector<std::filesystem::path>& installed_places);
  static GameDirectory LocateScores(GameDirectory found,
                                    bool (*writable)(const std::filesystem::path&),
                                    std::string (*password_home)());

  std::filesystem::path data_;
  std::filesystem::path scores_;
  std::string scores_problem_;
  std::vector<std::filesystem::path> searched_;
  bool named_by_variable_ = false;
  bool user_chose_ = false;  // KORVANE_HOME, or the working directory holding the data
};

// The per-user folder: $XDG_DATA_HOME/korvane when that is an absolute path, else
// ~/.local/share/korvane of HOME, else of the home folder the password database names
// (password_home stands in for it when given); empty when there is none (kNoHomeFolder says
// why). It is not made here.
std::filesystem::path PerUserFolder(std::string (*password_home)() = nullptr);
inline constexpr char kNoHomeFolder[] =
    "HOME and XDG_DATA_HOME are not set, and the password database names none";

// The player's settings file: $XDG_CONFIG_HOME/korvane/settings when that is an absolute path,
// else ~/.config/korvane/settings of HOME, else of the home folder the password database
// names; empty when there is none. The program only ever reads it.
std::filesystem::path PerUserSettingsFile(std::string (*password_home)() = nullptr);

// Where an installed or built program keeps its data files, in the order to try them: the
// data folder at its installed place relative to the executable's folder (data_from_binary),
// share/korvane beside a build tree's binary, and the configured data folder.
std::vector<std::filesystem::path> InstalledDataPlaces(const std::filesystem::path& executable,
                                                       const std::filesystem::path& data_from_binary,
                                                       const std::filesystem::path& configured);
// The running program's file; empty when the system does not tell.
std::filesystem::path RunningExecutable();

// The canonical form of a DOS name for comparison: upper case, a trailing dot dropped.
std::string CanonicalDosName(std::string_view name);

}  // namespace korvane::platform
