/*
 * Shows the result of a finished game and offers it to the high-score table. ShowScore stores the
 * rank title in the context first, because the later HighScores call files the new entry under it.
 * HighScores then runs once as a query and, if the score is good enough, again to insert.
 */
#include "scores/show_score.h"

#include "input/mouse.h"
#include "input/wait_input.h"
#include "scores/high_scores.h"
#include "scores/number_text.h"
#include "screen/attr.h"
#include "screen/direct_write.h"
#include "screen/draw_box.h"

namespace korvane::scores {

std::string RankTitle(int score) {
  if (score == 0) return "a Very Bad Player";
  if (score >= 1 && score <= 13) return "a Novice";
  if (score >= 14 && score <= 26) return "an Apprentice";
  if (score >= 27 && score <= 39) return "a Master";
  if (score >= 40 && score <= 51) return "an Expert";
  if (score == 52) return "a Champion";
  return "";
}

void ShowScore(ScoreContext& ctx, const std::string& game_name, int game, int score) {
  ctx.rank_title = RankTitle(score);
  screen::DrawBox(ctx, 30, 5, 57, 7, "Score", 4, 1, 15, 1, 0);
  screen::WriteText(ctx, "Your Score was" + SignedNumberText(score) + " out of ", 5, 32,
                    screen::kScoreTextAttr, 0);
  screen::WriteText(ctx, "52.  Which makes you", 6, 32, screen::kScoreTextAttr, 0);
  screen::WriteText(ctx, ctx.rank_title + ".", 7, 32, screen::kScoreTextAttr, 0);
  if (ctx.mouse_on) input::MouseShow(ctx);
  input::WaitForKeyOrButton(ctx);

  int entry_score = -2;
  HighScores(ctx, "", game, entry_score);
  // The query has replaced -2 by the score to beat. The test is strict, so a tie with the tenth
  // score does not enter, nor does 0 in a table with free places.
  if (score > entry_score) {
    int new_score = score;
    HighScores(ctx, game_name, game, new_score);
  }
}

}  // namespace korvane::scores
