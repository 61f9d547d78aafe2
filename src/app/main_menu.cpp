#include "app/main_menu.h"

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/data_files.h"
#include "app/exit_program.h"
#include "app/help_screen.h"
#include "app/shell_escape.h"
#include "games/catalog/game_catalog.h"
#include "input/mouse.h"
#include "input/toggles.h"
#include "screen/bar_menu.h"
#include "screen/window_stack.h"

#include "scores/high_scores.h"
#include "scores/play_record.h"
#include "scores/show_score.h"

namespace korvane::app {
namespace {

// The games in their order, then "Exit to DOS".
constexpr int kMainItemCount = games::kGameCount + 1;
constexpr int kExitItem = kMainItemCount;
constexpr int kGameItemCount = 4;
const char* const kGameItems[kGameItemCount] = {"Play Game", "Instructions", "High Scores",
                                                "Exit to Main Menu"};
const char* const kGameHotKeys[kGameItemCount] = {"Pp1", "Ii1", "Hh1", "Ee1"};

// The values are the 1-based places in kGameItems, so the two must be kept in the same order.
enum GameMenuItem { kPlayGame = 1, kInstructions = 2, kHighScores = 3, kExitToMain = 4 };

// One item list and one hot-key list shared by both menus: each display rewrites elements
// 0..n, later elements keep old values. Element 0 of the hot keys is never set.
struct MenuLists {
  std::vector<std::string> items = std::vector<std::string>(16);
  std::vector<std::string> hot_keys = std::vector<std::string>(16);

  // Element 0 of items receives the count as text and the entries start at 1. Filling 4 game items
  // after the 6 main items sets items[0] to "4" and leaves "Storehouse" in items[5], so a reader
  // must stop at the count. The count may be at most 15, as the lists hold 16 elements.
  void Fill(const char* const* texts, const char* const* keys, int count) {
    items[0] = std::to_string(count);
    for (int i = 1; i <= count; ++i) {
      items[i] = texts[i - 1];
      hot_keys[i] = keys[i - 1];
    }
  }

  void FillMainMenu() {
    items[0] = std::to_string(kMainItemCount);
    for (const games::GameInfo& game : games::GameCatalog()) {
      items[game.number] = game.name;
      hot_keys[game.number] = game.hot_keys;
    }
    items[kExitItem] = "Exit to DOS";
    hot_keys[kExitItem] = "Ee1";
  }
};

void HideMouse(Context& ctx) {
  if (ctx.mouse_on) input::MouseHide(ctx);
}

void ShowMouse(Context& ctx) {
  if (ctx.mouse_on) input::MouseShow(ctx);
}

void StartUp(Context& ctx) {
  ctx.emblem = {"", "Tesvik", "", "  QX  ", ""};
  // A display without colours plays in the monochrome colours, as the switch asks for.
  ctx.mono = TailSelectsMonochrome(ctx.pc.CommandTail()) || !ctx.pc.console().ShowsColours() ? 1 : 0;
  // The colours and the display mode both derive from ctx.mono, so it has to be settled before
  // them.
  ctx.colours = screen::ColourSettingsFor(ctx.mono);
  ctx.pc.SetMonochromeDisplay(ctx.mono == 1);
  ctx.pc.bios.ClearScreen();
}

// The toggles on the background: as the settings file starts them, then as the player left
// them; without a setting, sound on and the mouse as the driver is found, every time.
void ShowRunToggles(Context& ctx, const RunChoices& choices, bool first) {
  const bool mouse_before = ctx.mouse_on != 0;
  const int sound = !choices.sound ? 1 : first ? int(*choices.sound) : ctx.sound_on;
  input::ShowToggles(ctx, -1, sound);
  const bool mouse_wanted = !choices.mouse || (first ? *choices.mouse : mouse_before);
  if (ctx.mouse_on && !mouse_wanted) input::ShowToggles(ctx, 0, sound);
}

void ViewHighScores(Context& ctx, int game) {
  int view = -1;
  scores::HighScores(ctx, games::GameOf(game).title, game, view);
}

}  // namespace

void ConnectServices(Context& ctx, const RunChoices& choices) {
  ctx.show_toggles = [&ctx](int mouse_mode, int sound) {
    input::ShowToggles(ctx, mouse_mode, sound);
  };
  ctx.shell_to_dos = [&ctx] { ShellToDos(ctx); };
  const bool assist_keys = choices.assist.on;
  ctx.show_help = [&ctx, assist_keys](int game) { ShowHelp(ctx, game, assist_keys); };
}

void RunKorvane(Context& ctx, scores::PlayRecord* record, const RunChoices& choices) {
  StartUp(ctx);
  bool first_menu = true;
  int menu_choice = 1;
  int main_redraw = 1;
  std::string menu_result;
  MenuLists lists;

  for (;;) {
    // A: the background and the toggles, afresh after every game.
    const std::string image = ctx.mono == 1 ? "Korvmono.img" : "Korvane.img";
    LoadScreenImage(ctx, image, image);
    ShowRunToggles(ctx, choices, first_menu);
    first_menu = false;

    bool played = false;
    while (!played) {
      // B: the main menu.
      lists.FillMainMenu();
      menu_result.clear();
      screen::BarMenuArgs main_menu;
      main_menu.height = 8, main_menu.width = 25, main_menu.top = 8, main_menu.left = 30;
      main_menu.items = &lists.items, main_menu.hot_keys = &lists.hot_keys;
      main_menu.title = " Korvane ";
      main_menu.background = ctx.colours.main_menu_background;
      main_menu.mode = screen::BarMenuArgs::kNoWindow;
      main_menu.bar_background = ctx.colours.main_menu_bar_background;
      main_menu.item_colour = 14, main_menu.hot_colour = 10, main_menu.title_colour = 15;
      main_menu.frame_colour = 14, main_menu.bar_colour = 13;
      main_menu.redraw = main_redraw;
      screen::BarMenu(ctx, main_menu, menu_choice, menu_result, ctx.mouse_on);
      if (menu_choice == kExitItem || menu_result == "Exit") ExitProgram(ctx);

      // C: the game menu, saved on the window stack at its first display.
      int game_menu_mode = screen::BarMenuArgs::kSaveForCaller;
      const std::string title = games::GameOf(menu_choice).title;
      for (;;) {
        HideMouse(ctx);
        lists.Fill(kGameItems, kGameHotKeys, kGameItemCount);
        int game_choice = 1;
        menu_result.clear();
        screen::BarMenuArgs game_menu;
        game_menu.height = 6, game_menu.width = 25, game_menu.top = 12, game_menu.left = 37;
        game_menu.items = &lists.items, game_menu.hot_keys = &lists.hot_keys;
        game_menu.title = title;
        game_menu.background = ctx.colours.game_menu_background;
        game_menu.mode = game_menu_mode;
        game_menu.bar_background = ctx.colours.game_menu_bar_background;
        game_menu.item_colour = 14, game_menu.hot_colour = 13, game_menu.title_colour = 15;
        game_menu.frame_colour = 15, game_menu.bar_colour = 14;
        game_menu.redraw = 1;
        screen::BarMenu(ctx, game_menu, game_choice, menu_result, ctx.mouse_on);
        if (menu_result == "Exit") game_choice = kExitToMain;

        if (game_choice == kPlayGame) {
          const games::GameInfo& game = games::GameOf(menu_choice);
          main_redraw = 1;
          HideMouse(ctx);
          screen::CloseWindow(ctx, 12, 37, 18, 63, 0);
          int score = 0;
          game.play(ctx, score, choices.assist);
          // Counted before the score screen, which may end the program on a high-score file.
          if (record) record->Finished(menu_choice, score, choices.assist.DealsWinnable());
          scores::ShowScore(ctx, game.name, menu_choice, score);
          played = true;
          break;
        }
        if (game_choice == kInstructions) {
          ShowHelp(ctx, menu_choice, choices.assist.on);
        } else if (game_choice == kHighScores) {
          HideMouse(ctx);
          ctx.pc.bios.PageCopy(0, 1);
          ViewHighScores(ctx, menu_choice);
          ctx.pc.bios.PageCopy(1, 0);
          ShowMouse(ctx);
        } else {  // Exit to Main Menu: the main menu comes back as it was
          HideMouse(ctx);
          screen::CloseWindow(ctx, 12, 37, 18, 63, 0);
          main_redraw = 0;
          break;
        }
        game_menu_mode = screen::BarMenuArgs::kNoWindow;  // its window is on the stack already
      }
    }
  }
}

}  // namespace korvane::app
