/*
 * Keeps the counters of each game in a fixed array and turns them into text and back, touching no
 * file itself. CountGame adds one result, FormatStatisticsFile writes a line for each game that
 * has been played, and ReadStatisticsFile takes such text apart, stopping at the first fault.
 * Reader and writer share one order of numbers, which is also the member order of GameStatistics,
 * so a change to one of the three must be made in the others.
 */
#include "scores/play_statistics.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace korvane::scores {
namespace {

constexpr std::string_view kHeader = "korvane statistics 2";
// The first version, read as it is: its games were all dealt as they came.
constexpr std::string_view kFirstHeader = "korvane statistics 1";
// The game number is counted too: 1 + 6 words in the first version, 1 + 8 in the second.
constexpr std::size_t kFirstLineWords = 7, kLineWords = 9;
// Far beyond a lifetime of games, and far from overflow when summing scores.
constexpr int64_t kMaxCount = int64_t(1) << 40;

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    // For the last word find_first_of returns npos, which min turns into the end of the line.
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

std::optional<int64_t> ReadCount(std::string_view word) {
  int64_t value = 0;
  // Fifteen digits fit in an int64_t, so a longer word is refused before conversion; the signs are
  // refused because a count has none.
  if (word.empty() || word.size() > 15 || word.front() == '-' || word.front() == '+')
    return std::nullopt;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The conversion must reach the end of the word, so "12x" is refused and not read as 12.
  if (ec != std::errc() || end != word.data() + word.size() || value > kMaxCount)
    return std::nullopt;
  return value;
}

// Whether the numbers could have come from counting games one by one.
bool Consistent(const GameStatistics& g) {
  // Requires streak <= longest <= won <= played.
  if (g.won > g.played || g.longest > g.won || g.streak > g.longest) return false;
  if (g.best < 0 || g.best > kWinningScore) return false;
  // With played at most 2^40 the product stays below 2^46. For 12 games played, 3 won and a total
  // of 310, the limits are 12 * 52 = 624 above and, two lines down, 3 * 52 = 156 below.
  if (g.total > g.played * kWinningScore || g.total < g.best) return false;
  if (g.won > 0 && g.best != kWinningScore) return false;
  if (g.played > 0 && g.total < g.won * kWinningScore) return false;
  if (g.winnable_played > g.played || g.winnable_won > g.winnable_played) return false;
  // Wins in ordinary deals must fit among the ordinary games: with 12 played, 3 won, 4 winnable
  // and 2 of those won, 1 win has to fit into 8 games.
  if (g.winnable_won > g.won || g.won - g.winnable_won > g.played - g.winnable_played)
    return false;
  // A line with no games played passes only when all its other numbers are zero.
  return g.played > 0 || g == GameStatistics{};
}

std::string LineText(int number) { return "line " + std::to_string(number) + ": "; }

}  // namespace

void CountGame(PlayStatistics& stats, int game, int score, bool winnable_deals) {
  if (game < 1 || game > kStatisticsGames || score < 0 || score > kWinningScore) return;
  GameStatistics& g = stats[std::size_t(game - 1)];
  ++g.played;
  g.total += score;
  g.best = std::max(g.best, score);
  if (winnable_deals) ++g.winnable_played;
  if (score == kWinningScore) {
    ++g.won;
    if (winnable_deals) ++g.winnable_won;
    ++g.streak;
    // Raised in the same step as the streak, so that streak <= longest, which Consistent demands
    // on the next read, holds.
    g.longest = std::max(g.longest, g.streak);
  } else {
    g.streak = 0;
  }
}

double MeanScore(const GameStatistics& game) {
  return game.played == 0 ? 0.0 : double(game.total) / double(game.played);
}

std::string FormatStatisticsFile(const PlayStatistics& stats) {
  // Until a game is dealt only winnable deals the file stays in the first version, byte for
  // byte, so that a player who never turns assist on keeps the file every build reads.
  const bool winnable = std::any_of(stats.begin(), stats.end(),
                                    [](const GameStatistics& g) { return g.winnable_played > 0; });
  std::string out = std::string(winnable ? kHeader : kFirstHeader) +
                    "\n# game played won best total streak longest" +
                    (winnable ? " winnable-played winnable-won\n" : "\n");
  for (int k = 0; k < kStatisticsGames; ++k) {
    const GameStatistics& g = stats[std::size_t(k)];
    // A game without a line comes back as all zeros, because the reader starts from a cleared
    // array.
    if (g.played == 0) continue;
    out += std::to_string(k + 1);
    for (const int64_t n : {g.played, g.won, int64_t(g.best), g.total, g.streak, g.longest})
      out += ' ' + std::to_string(n);
    if (winnable)
      for (const int64_t n : {g.winnable_played, g.winnable_won}) out += ' ' + std::to_string(n);
    out += '\n';
  }
  return out;
}

std::optional<PlayStatistics> ReadStatisticsFile(std::string_view bytes, std::string& why) {
  PlayStatistics stats{};
  std::array<bool, kStatisticsGames> seen{};
  bool header_seen = false;
  // Starts as the second version's count; the first version's header lowers it.
  std::size_t line_words = kLineWords;
  int number = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      why = "it ends in the middle of a line";  // a write cut short never reaches the disk
      return std::nullopt;
    }
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!header_seen) {
      if (line == kFirstHeader) {
        line_words = kFirstLineWords;
      } else if (line != kHeader) {
        why = "it is not a Korvane statistics file (its first line is not \"" +
              std::string(kHeader) + "\")";
        return std::nullopt;
      }
      header_seen = true;
      continue;
    }
    const std::vector<std::string_view> words = Words(line);
    // Words has already skipped leading blanks, so an indented '#' also starts a comment.
    if (words.empty() || words.front().front() == '#') continue;
    if (words.size() != line_words) {
      why = LineText(number) + "a game line holds the game and " +
            (line_words == kFirstLineWords ? "six" : "eight") + " numbers";
      return std::nullopt;
    }
    // Zeroed for the sake of first-version lines: they fill only n[0] to n[6], which leaves both
    // winnable counts at 0.
    std::array<int64_t, kLineWords> n{};
    for (std::size_t i = 0; i < words.size(); ++i) {
      const auto value = ReadCount(words[i]);
      if (!value) {
        why = LineText(number) + "\"" + std::string(words[i]) + "\" is not a count";
        return std::nullopt;
      }
      n[i] = *value;
    }
    if (n[0] < 1 || n[0] > kStatisticsGames) {
      why = LineText(number) + "there is no game " + std::to_string(n[0]);
      return std::nullopt;
    }
    const std::size_t game = std::size_t(n[0] - 1);
    if (seen[game]) {
      why = LineText(number) + "game " + std::to_string(n[0]) + " is listed twice";
      return std::nullopt;
    }
    seen[game] = true;
    // best is an int while a count may reach 2^40. Clamping to 53 before the cast keeps a huge
    // value from being cut down to a plausible one, and Consistent still refuses 53.
    const GameStatistics g{n[1], n[2], int(std::min<int64_t>(n[3], kWinningScore + 1)), n[4],
                           n[5], n[6], n[7], n[8]};
    if (!Consistent(g)) {
      why = LineText(number) + "the numbers cannot belong together";
      return std::nullopt;
    }
    stats[game] = g;
  }
  // Reached with no header only when there were no bytes at all; a file holding just the header is
  // valid and gives all zeros.
  if (!header_seen) {
    why = "it is empty";
    return std::nullopt;
  }
  return stats;
}

}  // namespace korvane::scores
