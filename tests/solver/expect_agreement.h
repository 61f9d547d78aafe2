// What a comparison of two searches must show: at least `tables` tables that both answered,
// won and lost among them (so both kinds of answer were compared), and none answered apart.
#pragma once
#include <gtest/gtest.h>

#include "solver/search_agreement.h"

namespace korvane::solver {

inline void ExpectAgreement(const Agreement& a, const char* game, int tables) {
  EXPECT_EQ(a.disagreed, 0) << game;
  EXPECT_GE(a.compared, tables) << game;
  EXPECT_GT(a.won, 0) << game;
  EXPECT_LT(a.won, a.compared) << game;
}

}  // namespace korvane::solver
