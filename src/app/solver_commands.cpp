#include "app/solver_commands.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "games/catalog/game_catalog.h"
#include "solver/game_solver.h"
#include "solver/win_rate_summary.h"

namespace korvane::app {
namespace {

using solver::Outcome;
using solver::SeedAnswer;

// The default for --solve and --win-rates: Klondike, Calculation and Nestor leave at most
// 0.5 % of their deals unknown at it (docs/win-rates.md has the figures); a deal takes seconds
// at most.
constexpr uint64_t kDefaultBudget = 1000000;

std::optional<uint64_t> Number(const std::string& text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
  }
  return value;
}

int Usage(std::ostream& err, const std::string& what) {
  err << "korvane: " << what << "\nTry 'korvane --help' for more information.\n";
  return 2;
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds * 1000);
  return text;
}

}  // namespace

int RunSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  bool keys_only = false;
  uint64_t budget = kDefaultBudget;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--keys") {
      keys_only = true;
    } else if (args[i] == "--budget" && i + 1 < args.size() && Number(args[i + 1])) {
      budget = *Number(args[++i]);
    } else if (args[i].rfind("--", 0) == 0) {
      return Usage(err, "--solve: unrecognised option '" + args[i] + "'");
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return Usage(err, "--solve needs GAME and SEED");
  const std::optional<int> game = games::GameOfText(positional[0]);
  if (!game) return Usage(err, "--solve: no game '" + positional[0] + "'");
  const std::optional<uint64_t> seed = Number(positional[1]);
  if (!seed) return Usage(err, "--solve: SEED must be a number, not '" + positional[1] + "'");

  solver::SeedSolver solver(solver::SearchLimits{budget});
  const SeedAnswer answer = solver.Solve(*game, *seed);
  const bool won = answer.outcome == Outcome::kWinnable;
  if (keys_only) {
    out << (won ? answer.keys : "") << "\n";
    return won ? 0 : 1;
  }
  out << games::GameOf(*game).name << ", KORVANE_SEED=" << *seed << ": "
      << solver::OutcomeName(answer.outcome) << "\n"
      << "The solver sees every card: face-down cards and the stock's order.\n"
      << "Nodes: " << answer.nodes << " of a budget of " << budget << "\n"
      << "Time: " << Milliseconds(answer.seconds) << " ms\n";
  if (won) out << "Moves: " << answer.moves << "\nKeys: " << answer.keys << "\n";
  return 0;
}

namespace {

// Every game's number, in the catalogue's order.
std::vector<int> AllGames() {
  std::vector<int> numbers;
  for (const games::GameInfo& game : games::GameCatalog()) numbers.push_back(game.number);
  return numbers;
}

struct WinRatesOptions {
  std::vector<int> games = AllGames();
  uint64_t from = 1, count = 100, budget = kDefaultBudget;
  unsigned jobs = 1;
  bool csv = false;
};

std::optional<std::vector<int>> GameList(const std::string& text, std::string& bad) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma - start);
    const std::optional<int> game = games::GameOfText(item);
    if (!game) {
      bad = item;
      return std::nullopt;
    }
    numbers.push_back(*game);
    if (comma == std::string::npos) return numbers;
    start = comma + 1;
  }
}

// Solves seeds from..from+count-1 of one game on `jobs` threads; answers by seed.
std::vector<SeedAnswer> SolveAll(int game, const WinRatesOptions& o, std::ostream* progress) {
  std::vector<SeedAnswer> answers(o.count);
  std::atomic<uint64_t> next{0}, done{0};
  std::mutex mutex;
  std::condition_variable finished;
  unsigned running = o.jobs;
  auto work = [&] {
    solver::SeedSolver solver(solver::SearchLimits{o.budget});
    for (uint64_t i; (i = next.fetch_add(1)) < o.count; done.fetch_add(1))
      answers[i] = solver.Solve(game, o.from + i);
    std::lock_guard lock(mutex);
    if (--running == 0) finished.notify_all();
  };
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < o.jobs; ++j) threads.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(250), [&] { return running == 0; }))
      if (progress)
        *progress << "\r" << games::GameOf(game).name << ": " << done.load() << " of " << o.count
                  << " deals" << std::flush;
  }
  for (std::thread& t : threads) t.join();
  if (progress) *progress << "\r\033[K" << std::flush;
  return answers;
}

std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", fraction * 100);
  return text;
}

void PrintTableRow(std::ostream& out, int game, const solver::WinRateSummary& s) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%-11s %7llu %7llu %8llu %7llu %8s  %7.2f-%6.2f %% %9s %9s %9s\n",
                games::GameOf(game).name.c_str(), (unsigned long long)s.deals,
                (unsigned long long)s.won, (unsigned long long)s.not_winnable,
                (unsigned long long)s.unknown, Percent(s.rate).c_str(), s.interval.low * 100,
                s.interval.high * 100, Milliseconds(s.p50_seconds).c_str(),
                Milliseconds(s.p99_seconds).c_str(), Milliseconds(s.max_seconds).c_str());
  out << line;
}

}  // namespace

int RunWinRatesCommand(const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err, std::ostream* progress) {
  WinRatesOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--csv") {
      o.csv = true;
      continue;
    }
    if (i + 1 >= args.size()) return Usage(err, "--win-rates: '" + a + "' needs a value");
    const std::string& value = args[++i];
    if (a == "--games") {
      std::string bad;
      const auto chosen = GameList(value, bad);
      if (!chosen) return Usage(err, "--win-rates: no game '" + bad + "'");
      o.games = *chosen;
      continue;
    }
    const std::optional<uint64_t> n = Number(value);
    if (!n) return Usage(err, "--win-rates: " + a + " needs a number, not '" + value + "'");
    if (a == "--from") o.from = *n;
    else if (a == "--count") o.count = *n;
    else if (a == "--budget") o.budget = *n;
    else if (a == "--jobs" && *n >= 1 && *n <= 256) o.jobs = unsigned(*n);
    else return Usage(err, "--win-rates: unrecognised option '" + a + "'");
  }

  if (o.csv) out << "game,seed,outcome,nodes,moves,ms\n";
  else
    out << "Every card seen (face-down cards, the stock's order); budget " << o.budget
        << " nodes a deal; seeds " << o.from << ".." << o.from + o.count - 1 << "\n"
        << "game          deals     won  not won unknown win rate  95 % interval      "
           "p50 ms    p99 ms    max ms\n";
  for (int game : o.games) {
    const std::vector<SeedAnswer> answers = SolveAll(game, o, progress);
    if (o.csv) {
      for (uint64_t i = 0; i < o.count; ++i) {
        const SeedAnswer& a = answers[i];
        out << games::GameOf(game).name << ',' << o.from + i << ','
            << solver::OutcomeName(a.outcome) << ',' << a.nodes << ',' << a.moves << ','
            << Milliseconds(a.seconds) << '\n';
      }
    } else {
      PrintTableRow(out, game, solver::Summarize(answers));
    }
    out << std::flush;
  }
  return 0;
}

}  // namespace korvane::app
