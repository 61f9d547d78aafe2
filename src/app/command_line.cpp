/*
 * Sorts the program's arguments into an action, an assist flag and a DOS-style tail, and builds
 * the texts for help and version. ParseCommandLine prints nothing and ends nothing: a wrong option
 * comes back as kUsageError with its message, and main acts on it. The tail is not judged while
 * parsing; start-up later asks TailSelectsMonochrome about it. UsageText is fixed text around one
 * sentence wrapped at run time from the game catalog.
 */
#include "app/command_line.h"

#include "games/catalog/game_catalog.h"

namespace korvane::app {
namespace {

constexpr std::size_t kLineWidth = 80;

// "Five patience games ...: Klondike, Castle, ... and Storehouse.", broken into lines.
std::string GamesSentence() {
  // The word "Five" below is written by hand, so a change in the number of games stops the build
  // here until the sentence is changed too.
  static_assert(games::kGameCount == 5, "the sentence counts the games in a word");
  std::string sentence = "Five patience games for the 80 x 25 text screen:";
  const auto& catalog = games::GameCatalog();
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    // The first name follows the colon with a blank alone. With five games, indexes 1 to 3 then
    // take a comma and index 4 takes "and".
    const char* before = i == 0 ? " " : i + 1 == catalog.size() ? " and " : ", ";
    sentence += before + catalog[i].name;
  }
  sentence += ".";
  std::string text, line;
  std::size_t start = 0;
  while (start < sentence.size()) {
    std::size_t end = sentence.find(' ', start);
    if (end == std::string::npos) end = sentence.size();
    const std::string word = sentence.substr(start, end - start);
    // The 1 is the blank that would join the word on, so a row may be exactly 80 wide: after 74
    // characters a word of 5 still fits, one of 6 starts a new row. The empty test avoids a blank
    // row before an overlong word.
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
      text += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return text + line + "\n";
}

}  // namespace

// Reads the arguments from left to right and returns at the first one that settles the action, so
// later ones go unchecked: "--help --bogus" shows the help, "--bogus --help" is an error.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool options_done = false;
  std::vector<std::string> rest;
  // Looked at before the loop because everything after these two belongs to the solver command and
  // is passed on unread, even a word such as --help.
  if (!args.empty() && (args[0] == "--solve" || args[0] == "--win-rates")) {
    cl.action = args[0] == "--solve" ? CommandLine::Action::kSolve : CommandLine::Action::kWinRates;
    cl.solver_args.assign(args.begin() + 1, args.end());
    return cl;
  }
  for (const std::string& arg : args) {
    if (!options_done && arg.rfind("--", 0) == 0) {
      // "--" itself is dropped, and from then on every argument goes to the tail, even "--help" or
      // "-h".
      if (arg == "--") options_done = true;
      else if (arg == "--help") cl.action = CommandLine::Action::kHelp;
      else if (arg == "--version") cl.action = CommandLine::Action::kVersion;
      else if (arg == "--stats") cl.action = CommandLine::Action::kStats;
      else if (arg == "--assist") cl.assist = true;
      else if (arg == "--solve" || arg == "--win-rates") {
        // Here args[0] is surely some other argument, or the test above the loop would have
        // returned: for "--assist --solve" the message says that '--solve' goes before '--assist'.
        cl.action = CommandLine::Action::kUsageError;
        cl.error = "'" + arg + "' must be the first argument, before '" + args[0] +
                   "': korvane " + arg + " ...";
        return cl;
      } else {
        cl.action = CommandLine::Action::kUsageError;
        cl.error = "unrecognised option '" + arg +
                   "'; the options are --assist, --stats, --solve, --win-rates, --help "
                   "and --version";
        return cl;
      }
      // Only --assist and "--" leave the action at kRun and let the reading go on.
      if (cl.action != CommandLine::Action::kRun) return cl;
      continue;
    }
    // The usual ways to ask for help; every other tail still starts the program.
    if (!options_done && (arg == "-h" || arg == "-H" || arg == "-?" || arg == "/?")) {
      cl.action = CommandLine::Action::kHelp;
      return cl;
    }
    // An unknown word with a single dash is no error; it lands in the tail as given.
    rest.push_back(arg);
  }
  // Blanks go between arguments and not after the last, so "/M" alone stays exactly "/M" and can
  // still match in TailSelectsMonochrome.
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i) cl.tail += ' ';
    cl.tail += rest[i];
  }
  return cl;
}

// The match covers the whole tail: "/M X" does not count, and neither does "/m", so the caller
// must pass it in capitals.
bool TailSelectsMonochrome(const std::string& tail_as_read) {
  return tail_as_read == "/M" || tail_as_read == "-M" || tail_as_read == "M";
}

// The options named here are typed by hand and must be kept in step with ParseCommandLine.
// GamesSentence ends with a line end, so the one after it makes a blank row.
std::string UsageText() {
  return "Usage: korvane [--assist] [/M]\n"
         "       korvane --stats\n"
         "       korvane --solve GAME SEED [--keys] [--budget B]\n"
         "       korvane --win-rates [--games G,...] [--from S] [--count N] [--jobs J]\n"
         "                           [--budget B] [--csv]\n"
         "       korvane --help | -h | -? | /? | --version\n"
         "\n" +
         GamesSentence() +
         "\n"
         "  /M, -M, M   monochrome colours; any other text plays in colour\n"
         "  --assist    assist mode for this run, whatever the settings file says\n"
         "  --stats     print your play statistics per game and exit\n"
         "  --help, -h, -?, /?\n"
         "              show this help and exit\n"
         "  --version   show the version and exit\n"
         "  --solve     solve the first deal of a run with KORVANE_SEED=SEED (GAME: name or\n"
         "              number) and print the winning keys\n"
         "  --win-rates solve N deals per game from seed S and print the win rates\n"
         "\n"
         "Menus: Up, Down, Home, End, PgUp, PgDn move the bar; Enter or an item's letter\n"
         "picks it; Esc goes back (from the main menu: leaves); q ends at once;\n"
         "F1 mouse on/off, F2 sound on/off, @ your shell (exit comes back).\n"
         "In a game: a pile's letter, then where its card goes; I instructions; Esc quits.\n"
         "Inside tmux press Ctrl+B twice to send Ctrl+B; inside GNU screen, Ctrl+A then a.\n"
         "\n"
         "Assist mode, in every game: Backspace undoes a move, Ctrl+Y redoes it; ? gives a\n"
         "hint (the solver sees the face-down cards); Enter finishes by itself once every\n"
         "card is face up and the stock is empty; Esc, and a Q that would end the deal\n"
         "with moves left, ask \"Give up this deal?\" first. The help screens show them.\n"
         "\n"
         "Settings file: $XDG_CONFIG_HOME/korvane/settings (~/.config/korvane/settings),\n"
         "read at the start and never written: lines 'name = value', blank lines, and\n"
         "comments starting with #. A mistake in it is told, and none of it is used.\n"
         "  assist = on|off          assist mode in every game (default off)\n"
         "  winnable-deals = on|off  with assist mode, Play Game deals only deals the\n"
         "                           solver proves winnable (default off)\n"
         "  sound = on|off           the sound toggle (F2) at the start, then as you leave\n"
         "                           it from game to game (without it: on after each game)\n"
         "  mouse = on|off           the mouse toggle (F1) at the start, kept the same\n"
         "                           way; on uses the mouse inside GNU screen too; a\n"
         "                           KORVANE_MOUSE that is set comes first\n"
         "\n"
         "Environment:\n"
         "  KORVANE_HOME   the game directory (data files and high-score files), there only\n"
         "  KORVANE_SEED   a whole number: every deal of the run is reproducible\n"
         "  KORVANE_AUDIO  'none' turns the tones off; else an ALSA device name\n"
         "  KORVANE_MOUSE  'none' ignores the mouse; 'on' uses it inside GNU screen too,\n"
         "                 where it is off otherwise (screen holds Esc back while it is on)\n"
         "  ESCDELAY       milliseconds to tell Esc from a function key (default 25)\n"
         "  KORVANE_SCREEN_LOG\n"
         "                 a diagnostic: every screen sent to the terminal, kept as text\n"
         "                 in this file, to compare with what the terminal shows\n"
         "\n"
         "Data files: KORVANE_HOME, else the working directory when it holds them, else\n"
         "../share/korvane beside the program, share/korvane beside a build's binary, else\n"
         "the installed folder. High scores stay in a game directory you chose, else go to\n"
         "$XDG_DATA_HOME/korvane (~/.local/share/korvane).\n"
         "\n"
         "Exit status: 0 after the farewell, 1 for a missing or unusable file or when\n"
         "standard input or output is not a terminal, 2 for a usage error or a bad\n"
         "setting, 71 when the machine refuses memory or a thread, 74 when standard output\n"
         "cannot be written.\n";
}

std::string VersionText() { return std::string("korvane ") + KORVANE_VERSION + "\n"; }

}  // namespace korvane::app
