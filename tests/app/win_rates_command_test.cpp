// korvane --win-rates: the same counts on one thread and on four, and the per-deal lines of
// two seed ranges merged give the table of the whole range.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/solver_commands.h"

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

TEST(WinRatesCommand, RefusesWhatItCannotRead) {
  // The last case is a switch with its value missing; the others have a value or a switch that
  // cannot be accepted.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--games", "Spider"}, {"--count", "ten"}, {"--jobs", "0"},
        {"--bogus", "1"}, {"--from"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunWinRatesCommand(args, out, err, nullptr), 2) << args[0];
    EXPECT_NE(err.str().find("korvane: "), std::string::npos) << args[0];
  }
}

}  // namespace
}  // namespace korvane::app
