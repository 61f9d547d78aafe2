#include "app/command_line.h"

namespace korvane::app {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  bool options_done = false;
  std::vector<std::string> rest;
  if (!args.empty() && (args[0] == "--solve" || args[0] == "--win-rates")) {
    cl.action = args[0] == "--solve" ? CommandLine::Action::kSolve : CommandLine::Action::kWinRates;
    cl.solver_args.assign(args.begin() + 1, args.end());
    return cl;
  }
  for (const std::string& arg : args) {
    if (!options_done && arg.rfind("--", 0) == 0) {
      if (arg == "--") options_done = true;
      else if (arg == "--help") cl.action = CommandLine::Action::kHelp;
      else if (arg == "--version") cl.action = CommandLine::Action::kVersion;
      else if (arg == "--stats") cl.action = CommandLine::Action::kStats;
      else {
        cl.action = CommandLine::Action::kUsageError;
        cl.error = "unrecognised option '" + arg + "'";
        return cl;
      }
      if (cl.action != CommandLine::Action::kRun) return cl;
      continue;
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
         "       korvane --stats\n"
         "       korvane --solve GAME SEED [--keys] [--budget B]\n"
         "       korvane --win-rates [--games G,...] [--from S] [--count N] [--jobs J]\n"
         "                           [--budget B] [--csv]\n"
         "       korvane --help | --version\n"
         "\n"
         "Five patience games for the 80 x 25 text screen: Klondike, Castle, Calculation,\n"
         "Nestor and Storehouse.\n"
         "\n"
         "  /M, -M, M   monochrome colours\n"
         "  --stats     print your play statistics per game and exit\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n"
         "  --solve     solve the first deal of a run with KORVANE_SEED=SEED (GAME: name or\n"
         "              number) and print the winning keys\n"
         "  --win-rates solve N deals per game from seed S and print the win rates\n"
         "\n"
         "Environment:\n"
         "  KORVANE_HOME   the game directory (data files and high-score files)\n"
         "  KORVANE_SEED   a number: every deal of the run is reproducible\n"
         "  KORVANE_AUDIO  'none' turns the tones off\n"
         "  KORVANE_MOUSE  'none' ignores the mouse\n";
}

std::string VersionText() { return std::string("korvane ") + KORVANE_VERSION + "\n"; }

}  // namespace korvane::app
