// The catalogue of games: each entry is the game its number names, and a game is found by its
// name in any case or by its number, and by nothing else.
#include "games/catalog/game_catalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "games/calculation/calculation.h"
#include "games/castle/castle.h"
#include "games/klondike/klondike.h"
#include "games/nestor/nestor.h"
#include "games/storehouse/storehouse.h"

namespace korvane::games {
namespace {

// What one catalogue entry must hold. The file names and the title are not listed, as the test
// derives them from number and name.
struct EntryCase {
  int number;
  std::string name;
  // A plain function pointer, so the entry's play loop can be compared by address without starting
  // a game.
  void (*play)(cards::CardContext&, int&, const assist::AssistOptions&);
};

TEST(GameCatalog, EachNumberNamesItsGameItsFilesAndItsPlayLoop) {
  const std::vector<EntryCase> cases = {
      {klondike::kGameNumber, "Klondike", klondike::PlayKlondike},
      {castle::kGameNumber, "Castle", castle::PlayCastle},
      {calculation::kGameNumber, "Calculation", calculation::PlayCalculation},
      {nestor::kGameNumber, "Nestor", nestor::PlayNestor},
      {storehouse::kGameNumber, "Storehouse", storehouse::PlayStorehouse},
  };
  // The loop below looks up only the games listed above, so this size check is what catches an
  // extra catalogue entry.
  ASSERT_EQ(cases.size(), GameCatalog().size());
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GameInfo& game = GameOf(c.number);
    EXPECT_EQ(game.number, c.number);
    EXPECT_EQ(game.name, c.name);
    EXPECT_EQ(game.title, " " + c.name + " ");
    EXPECT_EQ(game.play, c.play);
    // Game 2, for example, gives "Help2." with a trailing dot, and "HiScore.2" below.
    EXPECT_EQ(game.help_file, "Help" + std::to_string(c.number) + ".");
    EXPECT_EQ(game.score_file, "HiScore." + std::to_string(c.number));
  }
}

TEST(GameCatalog, AGameIsFoundByItsNameInAnyCaseOrItsNumberOnly) {
  // Numbers are written out here, so renumbering a game's constant fails this test. The misses
  // cover both neighbours of 1 to 5, empty text, a prefix, a longer word and a leading space.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"Klondike", 1},      {"castle", 2},    {"CALCULATION", 3}, {"nEsToR", 4},
      {"Storehouse", 5},    {"1", 1},         {"5", 5},           {"0", std::nullopt},
      {"6", std::nullopt},  {"", std::nullopt}, {"Klon", std::nullopt},
      {"Klondikes", std::nullopt}, {" 1", std::nullopt},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(GameOfText(text), number) << text;
}

}  // namespace
}  // namespace korvane::games
