// A table of cases for a game's play loop: keys typed on a hand-built position, the tones
// they sound and the change they make. Each case is played with an Esc after its keys to end
// the game; the table, the score, the tones and the screen must then be what the change makes.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "support/game_fixture.h"
#include "support/keys.h"
#include "support/tones.h"

namespace korvane::testing {

template <class Table>
struct PlayCase {
  std::string name;
  std::function<void(Table&)> setup;  // on top of the sample table; null: the sample itself
  std::vector<std::string> keys;      // each leaves the game waiting for a source again
  std::vector<int> tones;             // those of the keys, not the ending Esc's
  std::function<void(Table&)> expected;  // the change made; null: nothing changes
};

// What a game keeps besides the table and the score (the stock's count, the script played
// out), checked against the table expected.
template <class Table>
using AlsoCheck = std::function<void(const Table& expected)>;

// Each case from `sample` on the fixture's game.
template <class Table>
void PlayEachCase(GameFixture<Table>& f, const Table& sample,
                  const std::vector<PlayCase<Table>>& cases,
                  const AlsoCheck<std::type_identity_t<Table>>& also = nullptr) {
  for (const PlayCase<Table>& c : cases) {
    SCOPED_TRACE(c.name);
    Table start = sample;
    if (c.setup) c.setup(start);
    Table expected = start;
    if (c.expected) c.expected(expected);
    f.Show(start);
    std::vector<std::string> keys = c.keys;
    keys.push_back(kEsc);
    f.Play(keys);
    if (also) also(expected);
    EXPECT_TRUE(f.game.table == expected);
    EXPECT_EQ(f.score, expected.Score());
    std::vector<int> tones = c.tones;
    tones.push_back(K);  // the Esc that ends the game
    EXPECT_EQ(f.sink->Pitches(), tones);
    // What the keys redrew is what a fresh screen of the result shows: labels, marks and all.
    EXPECT_EQ(Differences(VisiblePage(f.t.pc->video), RenderedScreen(expected)), "");
  }
}

}  // namespace korvane::testing
