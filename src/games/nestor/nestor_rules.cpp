/*
 * Holds the moves and queries on a Nestor table. CardAt is the common check: it turns a bad place
 * or an empty pile into 0, and both Apply and LegalMoves rely on that before comparing ranks.
 * Apply changes the table in place, while LegalMoves only reads it.
 */
#include "games/nestor/nestor_rules.h"

#include "cards/card.h"
#include "games/kit/table_hash.h"

namespace korvane::games::nestor {
namespace {

// The place must be valid and hold a card; Apply makes sure of both through CardAt before calling
// this.
void RemoveCard(Nestor& table, const Place& place) {
  if (place.kind == PlaceKind::kColumn)
    table.column(place.index).pop_back();
  else
    table.reserve(place.index).pop_back();
}

bool ValidColumn(int c) { return c >= 1 && c <= kColumns; }

// Every place, columns A..G then reserve places X..Z: the order LegalMoves lists pairs in.
std::array<Place, kColumns + kReserves> AllPlaces() {
  std::array<Place, kColumns + kReserves> places;
  for (int c = 1; c <= kColumns; ++c) places[c - 1] = Place::Column(c);
  for (int r = 1; r <= kReserves; ++r) places[kColumns + r - 1] = Place::Reserve(r);
  return places;
}

}  // namespace

int Nestor::CardsInPlay() const {
  int n = 0;
  for (const Column& c : columns) n += c.size();
  for (const ReservePlace& r : reserves) n += r.size();
  return n;
}

// After three pairs 46 cards are in play and the score is 6; reversals do not change it.
int Nestor::Score() const { return cards::kCardsInDeck - CardsInPlay(); }

bool Nestor::Won() const { return CardsInPlay() == 0; }

// The reversal marks count too, because two tables with the same cards but different marks allow
// different moves.
uint64_t Nestor::Hash() const {
  kit::TableHash h;
  for (const Column& c : columns) h.AddPile(c.cards());
  for (const ReservePlace& r : reserves) h.AddPile(r.cards());
  for (bool used : reversed) h.Add(used ? 1 : 0);
  return h.value();
}

// A default Place has index 0 and is refused.
bool ValidPlace(const Place& place) {
  if (place.kind == PlaceKind::kColumn) return ValidColumn(place.index);
  return place.kind == PlaceKind::kReserve && place.index >= 1 && place.index <= kReserves;
}

int CardAt(const Nestor& table, const Place& place) {
  if (!ValidPlace(place)) return 0;
  if (place.kind == PlaceKind::kColumn) {
    const Column& column = table.column(place.index);
    return column.empty() ? 0 : column.back();
  }
  const ReservePlace& reserve = table.reserve(place.index);
  return reserve.empty() ? 0 : reserve.back();
}

bool Pairs(int a, int b) { return cards::Rank(a) == cards::Rank(b); }

bool ConflictsWith(const Column& column, int card) {
  return !column.empty() && Pairs(column.back(), card);
}

bool Apply(Nestor& table, const Move& move) {
  switch (move.kind) {
    case MoveKind::kReverse: {
      const Place& place = move.first;
      if (place.kind != PlaceKind::kColumn || !ValidColumn(place.index)) return false;
      if (table.reversed[place.index - 1]) return false;
      table.reversed[place.index - 1] = true;
      table.column(place.index).reverse();
      return true;
    }
    case MoveKind::kPair: {
      // Without this test a card would pair with itself, and the second removal would take the
      // card beneath it or pop an empty pile.
      if (move.first == move.second) return false;
      const int a = CardAt(table, move.first);
      const int b = CardAt(table, move.second);
      // The zero tests come first so that two empty places are not compared as cards of equal
      // rank.
      if (a == 0 || b == 0 || !Pairs(a, b)) return false;
      RemoveCard(table, move.first);
      RemoveCard(table, move.second);
      return true;
    }
  }
  return false;
}

Moves LegalMoves(const Nestor& table) {
  Moves moves;
  const auto places = AllPlaces();
  for (std::size_t i = 0; i < places.size(); ++i) {
    const int a = CardAt(table, places[i]);
    if (a == 0) continue;
    // Starting after i lists each pair once, lower place first: equal ranks on A, C and X give
    // A-C, A-X and C-X.
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      const int b = CardAt(table, places[j]);
      if (b != 0 && Pairs(a, b)) moves.push_back(Move::Pair(places[i], places[j]));
    }
  }
  // Reversals follow the pairs, in column order, and are listed for empty columns too, as Apply
  // accepts them.
  for (int c = 1; c <= kColumns; ++c)
    if (!table.reversed[c - 1]) moves.push_back(Move::Reverse(c));
  return moves;
}

}  // namespace korvane::games::nestor
