/*
 * Runs the solver for two commands and turns the answers into text and an exit status. Both check
 * their arguments first, so a usage error comes before any search or output. RunSolveCommand
 * searches one deal on the calling thread; RunWinRatesCommand takes the chosen games in turn, and
 * SolveAll shares out a game's seeds among threads and returns the answers in seed order for the
 * table or the CSV lines. Memory refused inside a worker is kept as text, thrown as a Refusal
 * after the threads have been joined, and ends as kMachineRefusedStatus.
 */
#include "app/solver_commands.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/command_status.h"
#include "app/standard_output.h"
#include "app/whole_number.h"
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
constexpr uint64_t kLastSeed = std::numeric_limits<uint64_t>::max();

// A numeric option's value: what it counts and the values it takes, for the message that
// refuses another.
struct Range {
  const char* what;
  uint64_t low, high;
};
constexpr Range kBudgetRange{"a number of nodes", 1, kMaxBudget};
constexpr Range kSeedRange{"a seed", 0, kLastSeed};
constexpr Range kCountRange{"a number of deals", 1, kMaxCount};
constexpr Range kJobsRange{"a number of threads", 1, kMaxJobs};

// "a game is a name or a number: Klondike 1, Castle 2, ..."
std::string GameNames() {
  std::string text = "a game is a name or a number:";
  for (const games::GameInfo& game : games::GameCatalog())
    text += (game.number == 1 ? " " : ", ") + game.name + " " + std::to_string(game.number);
  return text;
}

constexpr char kWinRatesOptions[] =
    "its options are --games, --from, --count, --jobs, --budget and --csv";

std::string Needs(const std::string& option, const Range& range) {
  return option + " needs " + range.what + " from " + std::to_string(range.low) + " to " +
         std::to_string(range.high);
}

// Text that is not a number and a number outside the range give the same nullopt, so the caller's
// message states the range.
std::optional<uint64_t> NumberIn(const std::string& text, const Range& range) {
  const std::optional<uint64_t> n = WholeNumber(text);
  if (!n || *n < range.low || *n > range.high) return std::nullopt;
  return n;
}

int Usage(std::ostream& err, const std::string& what) {
  err << "korvane: " << what << "\nTry 'korvane --help' for more information.\n";
  return kUsageErrorStatus;
}

// A numeric option at args[i]: its value, or the usage error that names what was wrong.
std::optional<uint64_t> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                    const std::string& command, const Range& range,
                                    std::string& error) {
  const std::string& option = args[i];
  if (i + 1 >= args.size()) {
    error = command + ": " + Needs(option, range);
    return std::nullopt;
  }
  // Moving i on here makes the caller's loop skip the value. In '--budget --keys' the word
  // '--keys' is taken as the value, not as an option.
  const std::string& value = args[++i];
  const std::optional<uint64_t> n = NumberIn(value, range);
  if (!n) error = command + ": " + Needs(option, range) + ", not '" + value + "'";
  return n;
}

// Said once the run has stopped; what was printed before it is flushed first, so that it is
// not lost behind the message.
int MachineRefused(std::ostream& out, std::ostream& err, const std::string& what) {
  out << std::flush;
  err << "korvane: " << what << "\n";
  return kMachineRefusedStatus;
}

std::string NoMemoryToSolve(uint64_t budget) {
  return "--solve: the machine has no more memory for the search at a budget of " +
         std::to_string(budget) + " nodes; a smaller --budget needs less";
}

// Checked after each piece of output, while errno still tells why a write failed.
bool WriteFailed(std::ostream& out, std::ostream& err, const std::string& command) {
  out << std::flush;
  if (out) return false;
  err << "korvane: " << command << ": standard output cannot be written: " << WriteFailure(errno)
      << "\n";
  return true;
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds * 1000);
  return text;
}

}  // namespace

int RunSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string command = "--solve";
  std::vector<std::string> positional;
  bool keys_only = false;
  uint64_t budget = kDefaultBudget;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--keys") {
      keys_only = true;
    } else if (args[i] == "--budget") {
      std::string error;
      const std::optional<uint64_t> n = OptionValue(args, i, command, kBudgetRange, error);
      if (!n) return Usage(err, error);
      budget = *n;
    } else if (args[i].rfind("--", 0) == 0) {
      return Usage(err, command + ": unrecognised option '" + args[i] +
                            "'; its options are --keys and --budget B");
    } else if (positional.size() == 2) {
      return Usage(err, command + ": '" + args[i] + "' after GAME and SEED; it takes no more");
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return Usage(err, command + " needs GAME and SEED");
  const std::optional<int> game = games::GameOfText(positional[0]);
  if (!game) return Usage(err, command + ": no game '" + positional[0] + "'; " + GameNames());
  const std::optional<uint64_t> seed = NumberIn(positional[1], kSeedRange);
  if (!seed)
    return Usage(err, command + ": SEED is a whole number from 0 to " + std::to_string(kLastSeed) +
                          ", not '" + positional[1] + "'");

  SeedAnswer answer;
  try {
    solver::SeedSolver solver(solver::SearchLimits{budget});
    answer = solver.Solve(*game, *seed);
  } catch (const std::bad_alloc&) {
    return MachineRefused(out, err, NoMemoryToSolve(budget));
  }
  const bool won = answer.outcome == Outcome::kWinnable;
  if (keys_only) {
    // A deal not won prints an empty line here, so there is one line of output either way.
    out << (won ? answer.keys : "") << "\n";
  } else {
    out << games::GameOf(*game).name << ", KORVANE_SEED=" << *seed << ": "
        << solver::OutcomeName(answer.outcome) << "\n"
        << "The solver sees every card: face-down cards and the stock's order.\n"
        << "Nodes: " << answer.nodes << " of a budget of " << budget << "\n"
        << "Time: " << Milliseconds(answer.seconds) << " ms\n";
    if (won) out << "Moves: " << answer.moves << "\nKeys: " << answer.keys << "\n";
  }
  if (WriteFailed(out, err, command)) return kOutputFailedStatus;
  // Without --keys a deal that is lost or unknown still ends with 0, as the text tells the
  // outcome.
  return keys_only && !won ? 1 : 0;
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

// Game numbers in the order given, repeats kept: '3,1,3' runs game 3 twice. At the first unknown
// item bad is set to its text and no list is returned.
std::optional<std::vector<int>> GameList(const std::string& text, std::string& bad) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the length is npos - start, which substr cuts to the end of the
    // text. 'klondike,3' gives 'klondike' with start 0, then '3' with start 9.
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

std::string NoMemoryForDeals(const WinRatesOptions& o) {
  return "--win-rates: the machine has no more memory for " + std::to_string(o.count) +
         " deals a game at a budget of " + std::to_string(o.budget) +
         " nodes; a smaller --budget or --count needs less";
}

// What the machine refused a run of deals: said as it stands, once every thread has stopped.
class Refusal : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A deal left unknown at the budget is searched on, by the same thread at once, for up to this
// many times the budget more, without searching again what it proved lost: the few deals that
// need more (a Klondike and a Storehouse deal of 10,000 at the default) are settled without
// every deal paying for the larger visited sets.
constexpr uint64_t kFurtherSearchFactor = 3;

// Solves seeds from..from+count-1 of one game on `jobs` threads; answers by seed, without
// their keys, which a run does not print. Throws a Refusal when the memory for a search or a
// thread is refused, after the threads that did start have stopped.
std::vector<SeedAnswer> SolveAll(int game, const WinRatesOptions& o, std::ostream* progress) {
  // Sized before the threads start: a worker writes just the slots whose index it drew, so the
  // vector needs no lock.
  std::vector<SeedAnswer> answers(o.count);
  std::atomic<uint64_t> next{0}, done{0};
  std::mutex mutex;
  std::condition_variable finished;
  // Workers not yet finished. It is guarded by mutex, as refused is while threads run, and
  // finished is signalled when it falls to zero.
  unsigned running = 0;
  std::string refused;  // the first refusal; the others stop
  const auto refuse = [&](const std::string& what) {
    std::lock_guard lock(mutex);
    if (refused.empty()) refused = what;
    // Pushing next to the count makes a worker's next draw fail the loop test, so it stops after
    // the deal in hand.
    next.store(o.count);
  };
  // The default budget of 1000000 gives 3000000 more nodes; 500000000 would give 1500000000 and is
  // held to kMaxBudget. The product cannot overflow, because the budget is itself at most
  // kMaxBudget.
  const uint64_t more_nodes = std::min(o.budget * kFurtherSearchFactor, kMaxBudget);
  // The body of a worker thread. It has a solver of its own and draws one deal at a time, so a
  // thread held up by a hard deal leaves the others to take the rest.
  auto work = [&] {
    // An exception that left a thread's function would end the program, so refused memory is
    // caught here and passed on through refuse.
    try {
      solver::SeedSolver solver(solver::SearchLimits{o.budget});
      // fetch_add gives an index to one worker only. With from 1 and count 100, index 99 is seed
      // 100 and the draw of 100 ends the loop. done rises after the body, once the deal is
      // settled.
      for (uint64_t i; (i = next.fetch_add(1)) < o.count; done.fetch_add(1)) {
        SeedAnswer& answer = answers[i];
        answer = solver.Solve(game, o.from + i);
        if (answer.outcome == Outcome::kUnknown) {
          // Must follow Solve for the same seed on the same solver, whose earlier search it
          // continues.
          const SeedAnswer further = solver.SolveFurther(game, o.from + i, more_nodes);
          answer.outcome = further.outcome;
          answer.moves = further.moves;
          // Nodes and seconds cover both searches, so a deal's nodes can exceed the budget.
          answer.nodes += further.nodes;
          answer.seconds += further.seconds;
        }
        answer.keys = std::string();
      }
    } catch (const std::bad_alloc&) {
      refuse(NoMemoryForDeals(o));
    }
    // Reached after a refusal too; a worker that left without lowering running would keep the
    // caller waiting for ever.
    std::lock_guard lock(mutex);
    if (--running == 0) finished.notify_all();
  };
  std::vector<std::thread> threads;
  threads.reserve(o.jobs);
  for (unsigned j = 0; j < o.jobs; ++j) {
    {
      // Counted before the thread exists: a quick worker could otherwise lower running below zero,
      // and it is unsigned.
      std::lock_guard lock(mutex);
      ++running;
    }
    try {
      threads.emplace_back(work);
    } catch (const std::system_error& e) {
      {
        // No worker will lower the count for a thread that did not start, so it is taken back
        // here, or the wait below would not end.
        std::lock_guard lock(mutex);
        --running;
      }
      refuse("--win-rates: thread " + std::to_string(j + 1) + " of " + std::to_string(o.jobs) +
             " cannot be started: " + e.code().message() + "; fewer --jobs may do");
      break;
    }
  }
  {
    std::unique_lock lock(mutex);
    // wait_for returns true once running is zero, at once if no thread started; on a timeout of
    // 250 ms it returns false and the progress line is written over itself.
    while (!finished.wait_for(lock, std::chrono::milliseconds(250), [&] { return running == 0; }))
      if (progress)
        *progress << "\r" << games::GameOf(game).name << ": " << done.load() << " of " << o.count
                  << " deals" << std::flush;
  }
  // running reaches zero slightly before the threads return, and they use this function's locals;
  // a std::thread destroyed unjoined would end the program.
  for (std::thread& t : threads) t.join();
  // Back to the start of the line and erase it, so results do not follow leftover progress text.
  if (progress) *progress << "\r\033[K" << std::flush;
  if (!refused.empty()) throw Refusal(refused);
  return answers;
}

std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", fraction * 100);
  return text;
}

// The widths match the heading that RunWinRatesCommand prints, so change both together. Rate and
// interval are fractions, shown times 100.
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

// The options, or the usage error that names the one that is wrong.
std::optional<WinRatesOptions> ParseWinRates(const std::vector<std::string>& args,
                                             std::string& error) {
  const std::string command = "--win-rates";
  WinRatesOptions o;
  // An option given twice keeps its later value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::optional<uint64_t> n;
    if (a == "--csv") {
      o.csv = true;
    } else if (a == "--games") {
      if (i + 1 >= args.size()) {
        error =
            command + ": --games needs a list of games, such as 'klondike,3'; " + GameNames();
        return std::nullopt;
      }
      std::string bad;
      const auto chosen = GameList(args[++i], bad);
      if (!chosen) {
        error = command + ": no game '" + bad + "' in --games; " + GameNames();
        return std::nullopt;
      }
      o.games = *chosen;
    } else if (a == "--from") {
      if (!(n = OptionValue(args, i, command, kSeedRange, error))) return std::nullopt;
      o.from = *n;
    } else if (a == "--count") {
      if (!(n = OptionValue(args, i, command, kCountRange, error))) return std::nullopt;
      o.count = *n;
    } else if (a == "--jobs") {
      if (!(n = OptionValue(args, i, command, kJobsRange, error))) return std::nullopt;
      o.jobs = unsigned(*n);
    } else if (a == "--budget") {
      if (!(n = OptionValue(args, i, command, kBudgetRange, error))) return std::nullopt;
      o.budget = *n;
    } else if (a.rfind("--", 0) == 0) {
      error = command + ": unrecognised option '" + a + "'; " + kWinRatesOptions;
      return std::nullopt;
    } else {
      error = command + " takes only options, not '" + a + "'; " + kWinRatesOptions;
      return std::nullopt;
    }
  }
  // Compared by subtraction, because from + count could wrap past zero. If from is kLastSeed - 4,
  // a count of 5 passes (4 > 4 is false) and 6 is refused with 'at most 5'.
  if (o.count - 1 > kLastSeed - o.from) {
    error = command + ": --count " + std::to_string(o.count) + " from seed " +
            std::to_string(o.from) + " runs past the last seed, " + std::to_string(kLastSeed) +
            "; from there --count takes at most " + std::to_string(kLastSeed - o.from + 1);
    return std::nullopt;
  }
  return o;
}

}  // namespace

int RunWinRatesCommand(const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err, std::ostream* progress) {
  const std::string command = "--win-rates";
  std::string error;
  const std::optional<WinRatesOptions> options = ParseWinRates(args, error);
  if (!options) return Usage(err, error);
  const WinRatesOptions& o = *options;

  if (o.csv) out << "game,seed,outcome,nodes,moves,ms\n";
  else
    out << "Every card seen (face-down cards, the stock's order); budget " << o.budget
        << " nodes a deal; seeds " << o.from << ".." << o.from + (o.count - 1) << "\n"
        << "game          deals     won  not won unknown win rate  95 % interval      "
           "p50 ms    p99 ms    max ms\n";
  // The heading is tested before any search, so an output that cannot be written ends the run
  // before time is spent on deals.
  if (WriteFailed(out, err, command)) return kOutputFailedStatus;
  for (int game : o.games) {
    try {
      // A game's results are printed once all its deals are answered, so a refusal leaves the rows
      // of earlier games and none of this one.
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
    } catch (const Refusal& refusal) {
      return MachineRefused(out, err, refusal.what());
    } catch (const std::bad_alloc&) {
      // Memory refused on this thread, such as for the answers or the summary, does not pass
      // through a worker's catch.
      return MachineRefused(out, err, NoMemoryForDeals(o));
    }
    if (WriteFailed(out, err, command)) return kOutputFailedStatus;
  }
  return 0;
}

}  // namespace korvane::app
