// korvane --win-rates: the same counts on one thread and on four, and the per-deal lines of
// two seed ranges merged give the table of the whole range; usage errors that name what is
// wrong, and output that cannot be written ends the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/solver_commands.h"
#include "support/full_output.h"

namespace korvane::app {
namespace {

// Uses EXPECT because ASSERT cannot return from a function with a result. After a failure the
// output so far still goes back to the caller, with the error text in the message.
std::string WinRates(std::vector<std::string> args) {
  std::ostringstream out, err;
  EXPECT_EQ(RunWinRatesCommand(args, out, err, nullptr), 0) << err.str();
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Per game: deals, won, not winnable, unknown (the table's first four numbers; the times after
// them differ from run to run).
using Counts = std::map<std::string, std::vector<long>>;

Counts TableCounts(const std::string& table) {
  Counts counts;
  const std::vector<std::string> lines = Lines(table);
  // The first two lines are skipped as headings. The game is read as one word, so a name with a
  // space in it would shift the four numbers.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::istringstream row(lines[i]);
    std::string game;
    std::vector<long> numbers(4);
    row >> game >> numbers[0] >> numbers[1] >> numbers[2] >> numbers[3];
    counts[game] = numbers;
  }
  return counts;
}

// Adds to what the maps already hold, so calls for separate seed ranges build up one total. It
// returns void because ASSERT_EQ needs that; a bad line ends only this helper, not the calling
// test.
void AddCsv(const std::string& csv, Counts& counts, std::map<std::string, std::string>& nodes) {
  const std::vector<std::string> lines = Lines(csv);
  EXPECT_EQ(lines.at(0), "game,seed,outcome,nodes,moves,ms");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::istringstream line(lines[i]);
    for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 6u) << lines[i];
    std::vector<long>& c = counts[fields[0]];
    // A game seen for the first time has an empty vector, which this fills with four zeros; on
    // later lines it changes nothing.
    c.resize(4);
    ++c[0];
    // Slot 0 counts the deal itself, then one of slots 1 to 3 its outcome: "winnable" raises 1,
    // "not winnable" 2, any other text 3. This is the order TableCounts reads, so the two maps can
    // be compared directly.
    ++c[fields[2] == "winnable" ? 1 : fields[2] == "not winnable" ? 2 : 3];
    // Keyed by game and seed, holding nodes and moves. The sixth field, the time, is left out
    // because it changes from run to run.
    nodes[fields[0] + "," + fields[1]] = fields[3] + "," + fields[4];
  }
}

TEST(WinRatesCommand, SameCountsOnOneThreadOnFourAndMergedFromCsv) {
  // Mixes names in both letter cases with numbers, so every way of naming a game must be
  // understood to reach the five rows expected below.
  const std::vector<std::string> common = {"--games", "klondike,2,Calculation,4,storehouse",
                                           "--budget", "2000"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = common;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  const Counts one = TableCounts(WinRates(with({"--from", "5", "--count", "24", "--jobs", "1"})));
  const Counts four = TableCounts(WinRates(with({"--from", "5", "--count", "24", "--jobs", "4"})));
  ASSERT_EQ(one.size(), 5u);
  EXPECT_EQ(one, four);
  for (const auto& [game, counts] : one) EXPECT_EQ(counts[0], 24) << game;

  // Seeds 5 to 14 and 15 to 28 meet without a gap or overlap: 10 + 14 = 24 deals, the same seeds
  // as the single run from 5. A seed counted twice or missed would change slot 0.
  Counts merged;
  std::map<std::string, std::string> first_nodes, merged_nodes;
  AddCsv(WinRates(with({"--from", "5", "--count", "10", "--csv", "--jobs", "3"})), merged, merged_nodes);
  AddCsv(WinRates(with({"--from", "15", "--count", "14", "--csv"})), merged, merged_nodes);
  EXPECT_EQ(merged, one);
  // Each deal's nodes and moves are the same whichever run and thread solved it.
  Counts unused;
  AddCsv(WinRates(with({"--from", "5", "--count", "24", "--csv", "--jobs", "4"})), unused, first_nodes);
  EXPECT_EQ(first_nodes, merged_nodes);
}

std::string SolvedOutcome(const std::string& seed, const std::string& budget) {
  std::ostringstream out, err;
  RunSolveCommand({"klondike", seed, "--budget", budget}, out, err);
  const std::string first = Lines(out.str()).at(0);
  return first.substr(first.find(": ") + 2);
}

// A deal left unknown at the budget is searched on, up to three times the budget more: each
// deal the run settles has the verdict --solve gives at the default budget, and seed 24, which
// --solve leaves unknown at 2,000 nodes, is settled, its nodes those of both searches.
TEST(WinRatesCommand, DealsLeftUnknownAreSearchedOn) {
  const std::vector<std::string> lines = Lines(WinRates(
      {"--games", "klondike", "--from", "20", "--count", "6", "--budget", "2000", "--csv"}));
  ASSERT_EQ(lines.size(), 7u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::istringstream row(lines[i]);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 6u) << lines[i];
    if (fields[2] != "unknown") {
      EXPECT_EQ(fields[2], SolvedOutcome(fields[1], "1000000")) << lines[i];
    }
    EXPECT_LE(std::stoull(fields[3]), 8000u) << lines[i];
    if (fields[1] == "24") {
      EXPECT_EQ(SolvedOutcome("24", "2000"), "unknown");
      EXPECT_EQ(fields[2], "not winnable");
      EXPECT_GT(std::stoull(fields[3]), 2000u) << "the nodes of both searches";
    }
  }
}

TEST(WinRatesCommand, RefusesWhatItCannotReadNamingTheValueAndWhatIsAllowed) {
  const std::string c = "korvane: --win-rates: ";
  const std::string games =
      "; a game is a name or a number: Klondike 1, Castle 2, Calculation 3, Nestor 4, Storehouse 5";
  const std::string options =
      "; its options are --games, --from, --count, --jobs, --budget and --csv";
  const std::string jobs = c + "--jobs needs a number of threads from 1 to 256";
  const std::string count = c + "--count needs a number of deals from 1 to 1000000";
  const std::string from = c + "--from needs a seed from 0 to 18446744073709551615";
  const std::string budget = c + "--budget needs a number of nodes from 1 to 1000000000";
  const struct {
    std::vector<std::string> args;
    std::string message;  // the first line; the second points to --help
  } cases[] = {
      {{"--games", "Spider"}, c + "no game 'Spider' in --games" + games},
      {{"--games", "1,,2"}, c + "no game '' in --games" + games},
      {{"--games"}, c + "--games needs a list of games, such as 'klondike,3'" + games},
      {{"--count", "ten"}, count + ", not 'ten'"},
      {{"--count", "0"}, count + ", not '0'"},
      {{"--count", "1000001"}, count + ", not '1000001'"},
      {{"--count", "9999999999999999999"}, count + ", not '9999999999999999999'"},
      {{"--count", "100000000000", "--budget", "1"}, count + ", not '100000000000'"},
      {{"--jobs", "0"}, jobs + ", not '0'"},
      {{"--jobs", "257"}, jobs + ", not '257'"},
      {{"--jobs"}, jobs},
      {{"--budget", "abc"}, budget + ", not 'abc'"},
      {{"--budget", "-5"}, budget + ", not '-5'"},
      {{"--budget", "99999999999999999999"}, budget + ", not '99999999999999999999'"},
      {{"--from"}, from},
      {{"--from", "18446744073709551616"}, from + ", not '18446744073709551616'"},
      {{"--from", "18446744073709551615", "--count", "2"},
       c + "--count 2 from seed 18446744073709551615 runs past the last seed, "
           "18446744073709551615; from there --count takes at most 1"},
      {{"--frob"}, c + "unrecognised option '--frob'" + options},
      {{"--bogus", "1"}, c + "unrecognised option '--bogus'" + options},
      {{"extra"}, "korvane: --win-rates takes only options, not 'extra'" + options},
  };
  for (const auto& k : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunWinRatesCommand(k.args, out, err, nullptr), 2) << k.args[0];
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), k.message + "\nTry 'korvane --help' for more information.\n");
  }
}

TEST(WinRatesCommand, RunsUpToTheLastSeed) {
  const std::vector<std::string> lines = Lines(WinRates(
      {"--games", "4", "--from", "18446744073709551614", "--count", "2", "--csv"}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind("Nestor,18446744073709551614,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("Nestor,18446744073709551615,", 0), 0u) << lines[2];
}

// The run stops at the first piece of output that cannot be written, with the reason: no
// game after it is solved (each solved game clears its progress line once).
TEST(WinRatesCommand, OutputThatCannotBeWrittenEndsTheRun) {
  const std::string header = "game,seed,outcome,nodes,moves,ms\n";
  for (const std::size_t room : {std::size_t(0), header.size() + 10}) {
    testing::FullOutput out(room);
    std::ostringstream err, progress;
    EXPECT_EQ(RunWinRatesCommand({"--games", "4,4,4", "--count", "5", "--csv"}, out, err,
                                 &progress),
              74);
    EXPECT_EQ(err.str(), "korvane: --win-rates: standard output cannot be written: " +
                             std::string(std::strerror(ENOSPC)) + "\n");
    EXPECT_EQ(out.written().size(), room);
    std::size_t games_solved = 0;
    for (std::size_t at = 0; (at = progress.str().find("\r\033[K", at)) != std::string::npos; ++at)
      ++games_solved;
    EXPECT_EQ(games_solved, room == 0 ? 0u : 1u) << room;
  }
}

}  // namespace
}  // namespace korvane::app
