// Attribute bytes: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
#pragma once
#include <cstdint>

namespace korvane::screen {

// ((bg AND 7) x 16) OR ((fg AND 16) x 8) OR (fg AND 15).
uint8_t MakeAttr(int fg, int bg);

// The finished bytes the system writes with, named by what they show. Each comment gives the
// colours, foreground on background, black unless said. A kMono... byte stands in for the one
// above it when `mono` is 1.

// Blank cells that show as black: an erased card, a menu's shadow.
inline constexpr uint8_t kBlackOnBlack = 0x00;

// The games' labels (pile letters and pile names): the highlight colour at rest, bright white
// (lit) while the pile they name is the source of a move.
inline constexpr uint8_t kLabelAttr = 0x09;      // light blue
inline constexpr uint8_t kMonoLabelAttr = 0x01;  // blue
inline constexpr uint8_t kLitLabelAttr = 0x0F;   // bright white

// What every game screen shows beside its cards and labels.
inline constexpr uint8_t kTitleAttr = 0x0D;      // light magenta, the name down column 80
inline constexpr uint8_t kQuitTextAttr = 0x0E;   // yellow, "[Quit-Esc]"
inline constexpr uint8_t kHelpTextAttr = 0x0F;   // bright white, "[Help - I]"
inline constexpr uint8_t kStockDoneAttr = 0x0E;  // yellow, "Done" or "Re-Shuffle" at the stock
// The number of cards in the stock, over its card back.
inline constexpr uint8_t kStockCountAttr = 0x4A;  // light green on red
inline constexpr uint8_t kMonoStockCountAttr = 0x0F;

// One game's own.
inline constexpr uint8_t kCastleReversalMarkAttr = 0x0A;  // light green "*", a reversed pile
inline constexpr uint8_t kNestorReversalMarkAttr = 0x0F;  // bright white "*", a reversed column
inline constexpr uint8_t kCalculationRuleAttr = 0x0C;     // light red, "Pile" rows, next ranks
inline constexpr uint8_t kCalculationDoneAttr = 0x0D;     // light magenta, "   Done   "
inline constexpr uint8_t kCalculationHelpTextAttr = kQuitTextAttr;  // yellow like its quit text

// The mouse and sound toggle labels.
inline constexpr uint8_t kMouseToggleAttr = 0x1B;  // light cyan on blue
inline constexpr uint8_t kSoundToggleAttr = 0x1E;  // yellow on blue
inline constexpr uint8_t kMonoToggleAttr = 0x0F;

// Cards: the face black or red on light grey (every suit black in monochrome), the back red with
// its emblem in yellow.
inline constexpr uint8_t kBlackCardAttr = 0x70;
inline constexpr uint8_t kRedCardAttr = 0x74;
inline constexpr uint8_t kCardBackAttr = 0x40;
inline constexpr uint8_t kMonoCardBackAttr = 0x07;
inline constexpr uint8_t kEmblemAttr = 0x4E;
inline constexpr uint8_t kMonoEmblemAttr = 0x0F;

// The score screen, the high-score table and the name entry.
inline constexpr uint8_t kScoreTextAttr = 0x1D;        // light magenta on blue, in the score box
inline constexpr uint8_t kTableTitleAttr = 0x0A;       // light green, "Hi Scores for ..."
inline constexpr uint8_t kTableHeadingAttr = 0x0D;     // light magenta, the column heading
inline constexpr uint8_t kTableEntryAttr = 0x0E;       // yellow
inline constexpr uint8_t kNewEntryArrowAttr = 0x0A;    // light green "==>" at a new entry
inline constexpr uint8_t kCongratulationsAttr = 0x0E;  // yellow
inline constexpr uint8_t kNamePromptAttr = 0x03;       // cyan, "Enter your name :"
inline constexpr uint8_t kNameFieldAttr = 0x30;        // black on cyan

// The screens that end the program on a missing data file or a failed high-score file.
inline constexpr uint8_t kErrorTitleAttr = 0x0C;  // light red, "Korvane error:"
inline constexpr uint8_t kErrorTextAttr = 0x0B;   // light cyan, what went wrong and what to do
inline constexpr uint8_t kErrorNoteAttr = 0x07;   // light grey, where the files were looked for

}  // namespace korvane::screen
