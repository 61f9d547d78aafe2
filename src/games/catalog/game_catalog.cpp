/*
 * Builds the table of game records once and answers lookups from it by number or by text. Entry
 * derives the title and the file names from a game's number and name, so the list states only what
 * differs. The number lookup goes straight to index number - 1 while the text lookup searches, so
 * the entries must stay in number order.
 */
#include "games/catalog/game_catalog.h"

#include <cctype>

#include "games/calculation/calculation.h"
#include "games/castle/castle.h"
#include "games/klondike/klondike.h"
#include "games/nestor/nestor.h"
#include "games/storehouse/storehouse.h"
#include "scores/high_score_file.h"

namespace korvane::games {
namespace {

GameInfo Entry(int number, std::string name, std::string hot_keys,
               void (*play)(cards::CardContext&, int&, const assist::AssistOptions&)) {
  GameInfo info;
  info.number = number;
  // The title has to be built before the next line moves the name away.
  info.title = " " + name + " ";
  info.name = std::move(name);
  info.hot_keys = std::move(hot_keys);
  // Game 2 gets "Help2." here.
  info.help_file = "Help" + std::to_string(number) + ".";
  info.score_file = scores::HighScoreFileName(number);
  info.play = play;
  return info;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for a negative char value other than EOF.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

const std::array<GameInfo, kGameCount>& GameCatalog() {
  // Built on the first call and kept until the program ends, so references to entries stay valid.
  static const std::array<GameInfo, kGameCount> catalog = {
      Entry(klondike::kGameNumber, "Klondike", "Kk1", klondike::PlayKlondike),
      Entry(castle::kGameNumber, "Castle", "Cc1", castle::PlayCastle),
      Entry(calculation::kGameNumber, "Calculation", "aA2", calculation::PlayCalculation),
      Entry(nestor::kGameNumber, "Nestor", "Nn1", nestor::PlayNestor),
      Entry(storehouse::kGameNumber, "Storehouse", "Ss1", storehouse::PlayStorehouse),
  };
  return catalog;
}

// The caller must keep number within 1..kGameCount, as the index is not checked.
const GameInfo& GameOf(int number) { return GameCatalog()[std::size_t(number - 1)]; }

std::optional<int> GameOfText(std::string_view text) {
  // Numbers are compared as text, so "2" finds Castle but "02" finds nothing.
  for (const GameInfo& game : GameCatalog())
    if (SameText(text, game.name) || text == std::to_string(game.number)) return game.number;
  return std::nullopt;
}

}  // namespace korvane::games
