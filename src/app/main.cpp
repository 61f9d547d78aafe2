// korvane: five patience games for the 80 x 25 text screen.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/command_line.h"
#include "app/command_status.h"
#include "app/context.h"
#include "app/environment_settings.h"
#include "app/main_menu.h"
#include "app/run_choices.h"
#include "app/settings_file.h"
#include "app/statistics_table.h"
#include "app/solver_commands.h"
#include "app/standard_output.h"
#include "pc/clock.h"
#include "dos/dos_files.h"
#include "pc/pc.h"
#include "scores/play_record.h"

#include "host/audio/tone_output.h"
#include "host/terminal/terminal_console.h"

namespace {

// A command's status, unless its output did not all reach standard output: then that is
// said, and the status says so.
int FinishCommand(int status) {
  using korvane::app::kOutputFailedStatus;
  const std::string problem = korvane::app::FinishStandardOutput();
  if (problem.empty() || status == kOutputFailedStatus) return status;  // a command says its own
  std::fprintf(stderr, "korvane: standard output cannot be written: %s\n", problem.c_str());
  // Takes the place of whatever status the command gave: a 1 with a failed output leaves as 74.
  return kOutputFailedStatus;
}

}  // namespace

// Commands that only print are answered in the switch and return before the environment settings
// are read or the terminal is opened. A game run goes on below it: the checks first, then the
// console, the Pc built on it and the context, and after the run the messages that had to wait for
// the console to close.
int main(int argc, char** argv) {
  using namespace korvane;
  const app::CommandLine cl =
      app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (cl.action) {
    case app::CommandLine::Action::kHelp:
      std::fputs(app::UsageText().c_str(), stdout);
      return FinishCommand(0);
    case app::CommandLine::Action::kVersion:
      std::fputs(app::VersionText().c_str(), stdout);
      return FinishCommand(0);
    case app::CommandLine::Action::kUsageError:
      std::fprintf(stderr, "korvane: %s\nTry 'korvane --help' for more information.\n",
                   cl.error.c_str());
      return app::kUsageErrorStatus;
    case app::CommandLine::Action::kStats: {
      std::string out, err;
      const int status = app::PrintStatistics(platform::PerUserFolder(), platform::kNoHomeFolder,
                                              out, err);
      std::fputs(out.c_str(), stdout);
      // Both texts may be filled; err is printed with no line end added, so it must bring its own.
      if (!err.empty()) std::fprintf(stderr, "korvane: %s", err.c_str());
      return FinishCommand(status);
    }
    case app::CommandLine::Action::kSolve:
      return FinishCommand(app::RunSolveCommand(cl.solver_args, std::cout, std::cerr));
    case app::CommandLine::Action::kWinRates:
      // The last stream is passed only when standard error is a terminal; sent to a file or a
      // pipe, it is nullptr.
      return FinishCommand(app::RunWinRatesCommand(cl.solver_args, std::cout, std::cerr,
                                                   isatty(STDERR_FILENO) ? &std::cerr : nullptr));
    case app::CommandLine::Action::kRun: break;
  }
  // Told before the terminal is taken, so that it stays as it was.
  const app::EnvironmentSettings settings = app::ReadEnvironmentSettings(std::getenv);
  if (!settings.error.empty()) {
    std::fprintf(stderr, "korvane: %s\nTry 'korvane --help' for more information.\n",
                 settings.error.c_str());
    return 2;
  }
  // A fault in the settings file is told and played around: the game starts with the defaults.
  const app::SettingsRead file = app::ReadSettingsFile(platform::PerUserSettingsFile());
  for (const std::string& problem : file.problems)
    std::fprintf(stderr, "korvane: %s\n", problem.c_str());
  const app::RunChoices choices = app::ChooseForRun(cl.assist, settings.mouse, file.settings);

  std::string error;
  std::unique_ptr<platform::Console> console = platform::OpenTerminalConsole(
      error, app::PointerReportsFor(settings.mouse, file.settings));
  // No Pc exists yet, so a console that cannot be opened ends with a plain message and status 1.
  if (!console) {
    std::fprintf(stderr, "korvane: %s\n", error.c_str());
    return 1;
  }
  platform::SystemClock clock;
  // Declared after the console and the clock it is built on, so it is destroyed before them. The
  // seed is empty when KORVANE_SEED is not set.
  platform::Pc pc(*console, clock, platform::Generator(settings.seed),
                  platform::GameDirectory::Locate(platform::InstalledDataPlaces(
                      platform::RunningExecutable(), KORVANE_DATA_FROM_BINARY,
                      KORVANE_INSTALL_DATA_DIR)),
                  platform::PcOptions{false, cl.tail});
  pc.AttachTones(platform::OpenTonePlayer(clock));
  // Problems with the statistics wait for the end of the run: the game screens stay as they are.
  scores::PlayRecord record(platform::PerUserFolder(), platform::kNoHomeFolder);
  int status = 0;
  std::string crash;
  {
    app::Context ctx(pc);
    // Must come before the run: it fills the callbacks for toggles, shell and help that lower
    // layers call through ctx.
    app::ConnectServices(ctx, choices);
    try {
      // Does not return; the run ends by an exception. Leaving from the main menu gives
      // ProgramExit with status 0, a missing data file gives it with status 1.
      app::RunKorvane(ctx, &record, choices);
    } catch (const platform::ProgramExit& exit) {
      status = exit.status;
    } catch (const std::exception& e) {
      // Copied, since e is gone after the handler, and held back until the console is closed.
      crash = e.what();
      status = 70;
    }
  }
  // Closed before the messages below go to standard error, so that they do not land on the game's
  // screen.
  console->Close(pc.CurrentFrame());
  for (const std::string& problem : record.problems())
    std::fprintf(stderr, "korvane: %s.\n", problem.c_str());
  if (!crash.empty()) std::fprintf(stderr, "korvane: internal error: %s\n", crash.c_str());
  return status;
}
