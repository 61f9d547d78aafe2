#include "app/command_line.h"

namespace korvane::app {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool options_done = false;
  std::vector<std::string> rest;
  for (const std::string& arg : args) {
    if (!options_done && arg.rfind("--", 0) == 0) {
      if (arg == "--") options_done = true;
      else if (arg == "--help") cl.action = CommandLine::Action::kHelp;
      else if (arg == "--version") cl.action = CommandLine::Action::kVersion;
      else {
        cl.action = CommandLine::Action::kUsageError;
        cl.error = "unrecognised option '" + arg + "'";
        return cl;
      }
      if (cl.action != CommandLine::Action::kRun) return cl;
      continue;
    }
    // The usual ways to ask for help; every other tail still starts the program.
    if (!options_done && (arg == "-h" || arg == "-H" || arg == "-?" || arg == "/?")) {
      cl.action = CommandLine::Action::kHelp;
      return cl;
    }
    rest.push_back(arg);
  }
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i) cl.tail += ' ';
    cl.tail += rest[i];
  }
  return cl;
}

bool TailSelectsMonochrome(const std::string& tail_as_read) {
  return tail_as_read == "/M" || tail_as_read == "-M" || tail_as_read == "M";
}

std::string UsageText() {
  return "Usage: korvane [/M]\n"
         "       korvane --help | -h | -? | /? | --version\n"
         "\n"
         "Five patience games for the 80 x 25 text screen: Klondike, Castle, Calculation,\n"
         "Nestor and Storehouse.\n"
         "\n"
         "  /M, -M, M   monochrome colours; any other text plays in colour\n"
         "  --help, -h, -?, /?\n"
         "              show this help and exit\n"
         "  --version   show the version and exit\n"
         "\n"
         "Environment:\n"
         "  KORVANE_HOME   the game directory (data files and high-score files)\n"
         "  KORVANE_SEED   a number: every deal of the run is reproducible\n"
         "  KORVANE_AUDIO  'none' turns the tones off\n"
         "  KORVANE_MOUSE  'none' ignores the mouse\n";
}

std::string VersionText() { return std::string("korvane ") + KORVANE_VERSION + "\n"; }

}  // namespace korvane::app
