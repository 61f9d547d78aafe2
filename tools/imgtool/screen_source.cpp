/*
 * Converts an 80 x 25 text screen between an editable UTF-8 source and a memory image of 4007
 * bytes, with ScreenPage as the form in between. For compiling, Parser goes through the source
 * line by line, collects glyph rows, colour rows and legend, and joins them into cells only at the
 * end of the text, so the blocks may come in any order. The other way, ScreenFromImage checks and
 * unpacks the bytes and FormatScreenSource writes text that the parser accepts again. Parsing
 * stops at the first fault and reports its line; the functions that work on files return an empty
 * string for success and a message otherwise.
 */
#include "imgtool/screen_source.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>

#include "pc/cp437.h"
#include "pc/memory_image.h"

namespace korvane::platform {
namespace {

// Bytes 00 and FF show as blanks. They get visible glyphs of their own in the source, or they
// could not be told from a space, byte 20, when it is read back.
constexpr char32_t kNulGlyph = U'\u2400';   // ␀ SYMBOL FOR NULL: byte 00
constexpr char32_t kBlankFF = U'\u237D';    // ⍽ SHOULDERED OPEN BOX: byte FF (no-break space)
constexpr char32_t kBar = U'|';

std::string CodePointName(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(ch));
  return text;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Two or four hex digits exactly; nullopt otherwise.
std::optional<unsigned> ParseHex(std::string_view text, size_t digits) {
  // The exact length also keeps the result within 8 or 16 bits, which the callers' casts rely on.
  if (text.size() != digits) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0'
          : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + unsigned(d);
  }
  return value;
}

bool IsBlank(char32_t ch) { return ch == U' ' || ch == U'\t'; }

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A legend letter may be any printable character but a blank, a bar, '#' or '='.
bool UsableLetter(char32_t ch) {
  // '#' would turn a legend line into a comment, '=' is the separator and a bar frames the rows.
  // Finish takes U+FFFD as the sign of malformed UTF-8, and 80 to 9F are control codes.
  return ch > U' ' && ch != 0x7F && ch != kBar && ch != U'#' && ch != U'=' && ch != U'\uFFFD' &&
         !(ch >= 0x80 && ch < 0xA0);
}

// The letters the formatter hands out, in order: ASCII letters and digits, then Latin letters.
std::vector<char32_t> LetterAlphabet() {
  // 62 ASCII letters and digits plus 398 from C0 to 24F make 460, more than the 256 possible
  // attributes, so FormatScreenSource cannot run past the end. Each must pass UsableLetter, or
  // formatted text would not parse.
  std::vector<char32_t> letters;
  for (char32_t c = U'a'; c <= U'z'; ++c) letters.push_back(c);
  for (char32_t c = U'A'; c <= U'Z'; ++c) letters.push_back(c);
  for (char32_t c = U'0'; c <= U'9'; ++c) letters.push_back(c);
  for (char32_t c = 0xC0; c <= 0x24F; ++c)
    if (c != 0xD7 && c != 0xF7) letters.push_back(c);
  return letters;
}

enum class Block { kNone, kGlyphs, kLegend, kColours };

// Row adds to both vectors together: rows[r] holds the cells without their bars, row_lines[r]
// their source line. The line is stored because comments may stand between rows, so it cannot be
// worked out from keyword_line.
struct Layer {
  int keyword_line = 0;  // 0 while the layer has not begun
  std::vector<std::u32string> rows;
  std::vector<int> row_lines;
};

// Holds the state of one pass, so each text needs a new Parser. The page and the error are kept by
// reference and must outlive it.
class Parser {
 public:
  Parser(ScreenPage& page, SourceError& error) : page_(page), error_(error) {}

  bool Run(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      ++number;
      // Row trims only blanks and tabs, so a carriage return left here would hide the closing bar.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!Line(number, line)) return false;
    }
    // A layer that runs to the end of the text has no following line to close it, so its row count
    // is checked here. number is the last line, or 0 for an empty text.
    if (!EndLayer(number)) return false;
    return Finish(number);
  }

 private:
  // Returns false so that a check can record its fault and leave in one statement.
  bool Fail(int line, std::string message) {
    error_.line = line;
    error_.message = std::move(message);
    return false;
  }

  Layer* CurrentLayer() {
    return block_ == Block::kGlyphs ? &glyphs_ : block_ == Block::kColours ? &colours_ : nullptr;
  }

  static const char* LayerName(Block block) {
    return block == Block::kGlyphs ? "glyph layer" : "colour layer";
  }

  // The order of the tests matters. Comments go first, so they can stand between rows. Inside a
  // layer, a line that begins with a bar is a row; any other line, even a blank one, closes the
  // layer, which must then have its 25 rows, and is itself read on as a normal line.
  bool Line(int number, std::string_view line) {
    if (!line.empty() && line[0] == '#') return true;
    if (Layer* layer = CurrentLayer()) {
      if (!line.empty() && line[0] == '|') return Row(number, line, *layer);
      if (!EndLayer(number)) return false;
    }
    size_t last = line.find_last_not_of(" \t");
    if (last == std::string_view::npos) return true;
    // Only the right end is trimmed: a keyword may be indented, a legend entry may not, as its
    // first character is the letter. Something other than a blank remains, so words[0] exists.
    line = line.substr(0, last + 1);
    if (line[0] == '|')
      return Fail(number, "a row outside the glyph and colour layers (each holds 25 rows)");
    const std::vector<std::string_view> words = Words(line);
    const std::string_view keyword = words[0];
    if (keyword == "image") return Image(number, words);
    if (keyword == "glyphs") return Begin(number, Block::kGlyphs, glyphs_);
    if (keyword == "colours" || keyword == "colors") return Begin(number, Block::kColours, colours_);
    if (keyword == "legend") {
      if (legend_line_ != 0) return Fail(number, "a second legend");
      legend_line_ = number;
      block_ = Block::kLegend;
      return true;
    }
    if (block_ == Block::kLegend) return LegendEntry(number, line);
    return Fail(number, "expected \"image\", \"glyphs\", \"legend\" or \"colours\", found \"" +
                            std::string(keyword) + "\"");
  }

  bool Image(int number, const std::vector<std::string_view>& words) {
    if (image_line_ != 0) return Fail(number, "a second image line");
    image_line_ = number;
    std::optional<unsigned> type, segment, offset;
    // With a wrong number of words the three stay empty, and one check covers that and bad digits.
    // Without an image line the page keeps the defaults of ScreenPage.
    if (words.size() == 4) {
      type = ParseHex(words[1], 2);
      segment = ParseHex(words[2], 4);
      offset = ParseHex(words[3], 4);
    }
    if (!type || !segment || !offset)
      return Fail(number,
                  "the image line is \"image <type, 2 hex digits> <segment, 4> <offset, 4>\"");
    page_.type = uint8_t(*type);
    page_.segment = uint16_t(*segment);
    page_.offset = uint16_t(*offset);
    return true;
  }

  // No layer is open here, since Line closes it before it looks at keywords. keyword_line serves
  // both the duplicate check and Finish.
  bool Begin(int number, Block block, Layer& layer) {
    if (layer.keyword_line != 0) return Fail(number, std::string("a second ") + LayerName(block));
    layer.keyword_line = number;
    block_ = block;
    return true;
  }

  bool Row(int number, std::string_view line, Layer& layer) {
    size_t last = line.find_last_not_of(" \t");
    line = line.substr(0, last + 1);
    // Decoding first makes the counts below characters, not bytes: a valid row has 82, the 80
    // cells and two bars.
    std::u32string cells = Utf8Decode(line);
    const char* name = LayerName(block_);
    if (layer.rows.size() == size_t(kRows))
      return Fail(number, std::string(name) + ": more than 25 rows");
    // The size test keeps a lone '|' from counting as both bars. Line has already seen the opening
    // one.
    if (cells.size() < 2 || cells.back() != kBar)
      return Fail(number, std::string(name) + ": a row begins and ends with '|'");
    cells = cells.substr(1, cells.size() - 2);
    if (cells.size() != size_t(kColumns))
      return Fail(number, std::string(name) + ": the row holds " + std::to_string(cells.size()) +
                              " cells between its bars; a row holds 80");
    layer.rows.push_back(cells);
    layer.row_lines.push_back(number);
    return true;
  }

  // Only too few rows can turn up here, as Row refuses the 26th. The name is taken before block_
  // is reset because it depends on it.
  bool EndLayer(int number) {
    Layer* layer = CurrentLayer();
    if (!layer) return true;
    const char* name = LayerName(block_);
    block_ = Block::kNone;
    if (layer->rows.size() != size_t(kRows))
      return Fail(number, std::string(name) + " has " + std::to_string(layer->rows.size()) +
                              " rows; a screen has 25");
    return true;
  }

  bool LegendEntry(int number, std::string_view line) {
    const std::u32string text = Utf8Decode(line);
    const char32_t letter = text[0];
    if (!UsableLetter(letter))
      return Fail(number, "legend: " + CodePointName(letter) +
                              " cannot be a colour letter (no blank, '|', '#' or '=')");
    // For "a = 1F  white on blue" the scan passes the blanks and the sign, takes "1F" and stops at
    // the next blank; the description is not examined.
    size_t i = 1;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && text[i] == U'=') ++i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::string digits;
    // Up to three characters are taken, so "1F0" reaches ParseHex with its third digit and is
    // refused for its length. A non-ASCII character becomes '?', which is no hex digit.
    while (i < text.size() && !IsBlank(text[i]) && digits.size() < 3)
      digits += text[i] < 0x80 ? char(text[i++]) : (++i, '?');
    const std::optional<unsigned> attr = ParseHex(digits, 2);
    if (!attr || (i < text.size() && !IsBlank(text[i])))
      return Fail(number, "legend: expected \"<letter> = <attribute, 2 hex digits>\"");
    if (legend_.count(letter))
      return Fail(number, "legend: the letter '" + Utf8Encode(letter) + "' is defined twice");
    legend_[letter] = uint8_t(*attr);
    return true;
  }

  // A layer that has begun holds exactly 25 rows of 80 cells by now, enforced by Row and EndLayer,
  // so the indexing stays in range. Glyph faults are reported before colour faults.
  bool Finish(int last_line) {
    if (glyphs_.keyword_line == 0) return Fail(last_line, "no glyph layer (\"glyphs\")");
    if (colours_.keyword_line == 0) return Fail(last_line, "no colour layer (\"colours\")");
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const char32_t ch = glyphs_.rows[r][c];
        int byte = ch == kNulGlyph ? 0x00 : ch == kBlankFF ? 0xFF : UnicodeToCp437(ch);
        if (byte < 0) {
          std::string what = ch == U'\uFFFD' ? std::string("malformed UTF-8")
                                             : CodePointName(ch) + " '" + Utf8Encode(ch) +
                                                   "' is no code page 437 glyph";
          return Fail(glyphs_.row_lines[r],
                      "glyph layer, row " + std::to_string(r + 1) + ", column " +
                          std::to_string(c + 1) + ": " + what);
        }
        page_.cells[size_t(r * kColumns + c)].ch = uint8_t(byte);
      }
    }
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const char32_t letter = colours_.rows[r][c];
        auto it = legend_.find(letter);
        // A source without a legend also ends here, at its first colour cell.
        if (it == legend_.end())
          return Fail(colours_.row_lines[r],
                      "colour layer, row " + std::to_string(r + 1) + ", column " +
                          std::to_string(c + 1) + ": the letter '" + Utf8Encode(letter) +
                          "' is not in the legend");
        page_.cells[size_t(r * kColumns + c)].attr = it->second;
      }
    }
    return true;
  }

  ScreenPage& page_;
  SourceError& error_;
  Block block_ = Block::kNone;
  Layer glyphs_, colours_;
  int image_line_ = 0, legend_line_ = 0;
  std::map<char32_t, uint8_t> legend_;
};

// Each line begins with '#', so the parser skips the note. The escaped bytes are U+2400 and U+237D
// in UTF-8.
constexpr const char* kFormatNote =
    "# A Korvane screen: one 80 x 25 text page, compiled by `imgtool compile` into a\n"
    "# memory image (header: type, segment, offset, length 4000; then char, attribute per cell).\n"
    "#\n"
    "# image FD B800 0000   the header's type byte, segment and offset, in hex.\n"
    "# glyphs               25 rows between bars, one code page 437 glyph per cell (UTF-8).\n"
    "#                      A space is byte 20; \xE2\x90\x80 stands for byte 00 and \xE2\x8D\xBD for byte FF,\n"
    "#                      which both show as blanks too.\n"
    "# legend               one line per colour letter: <letter> = <attribute byte in hex>,\n"
    "#                      then a free description. Attribute = background x 16 + foreground,\n"
    "#                      plus 80 for blinking.\n"
    "# colours              25 rows between bars, one legend letter per cell.\n"
    "# Lines beginning with # are comments. See data/README.md.\n";

// The '#' sits above the opening bar, so each number stands right over its column: 1 over 0 for
// column 10. It also makes both lines comments, which may stand inside a layer.
std::string Ruler() {
  std::string tens = "#", units = "#";
  for (int c = 1; c <= kColumns; ++c) {
    tens += c % 10 == 0 ? char('0' + c / 10 % 10) : ' ';
    units += char('0' + c % 10);
  }
  return tens + "\n" + units + "\n";
}

std::optional<std::vector<unsigned char>> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Writes the whole file under a temporary name, then renames it into place.
std::string WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a full disk shows in the test below, before the
    // rename.
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return path.string() + ": cannot write the file";
    }
  }
  std::error_code ec;
  // The temporary file is in the same folder, and on POSIX the rename replaces an existing file in
  // one step: path holds the old content or the whole new one, not a part.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return path.string() + ": cannot write the file";
  }
  return "";
}

}  // namespace

bool ParseScreenSource(std::string_view text, ScreenPage& page, SourceError& error) {
  // A source without an image line relies on the defaults, so nothing from an earlier parse may
  // remain. After a false return the page may be partly filled.
  page = ScreenPage{};
  return Parser(page, error).Run(text);
}

// The low four bits are the foreground, the next three the background, the top bit blinking: 1F is
// "white on blue", 8F "blinking white on black".
std::string DescribeAttribute(uint8_t attr) {
  static constexpr const char* kNames[16] = {
      "black",     "blue",       "green",       "cyan",       "red",        "magenta",
      "brown",     "light grey", "dark grey",   "light blue", "light green", "light cyan",
      "light red", "light magenta", "yellow",   "white"};
  std::string text = (attr & 0x80) ? "blinking " : "";
  return text + kNames[attr & 0x0F] + " on " + kNames[(attr >> 4) & 0x07];
}

std::string FormatScreenSource(const ScreenPage& page) {
  std::string out = kFormatNote;
  out += "\nimage " + Hex(page.type, 2) + " " + Hex(page.segment, 4) + " " + Hex(page.offset, 4) +
         "\n\nglyphs\n" + Ruler();
  for (int r = 0; r < kRows; ++r) {
    out += '|';
    for (int c = 0; c < kColumns; ++c) {
      const uint8_t ch = page.cells[size_t(r * kColumns + c)].ch;
      out += Utf8Encode(ch == 0x00 ? kNulGlyph : ch == 0xFF ? kBlankFF : Cp437ToUnicode(ch));
    }
    out += "|\n";
  }
  // Letters in order of first appearance.
  static const std::vector<char32_t> alphabet = LetterAlphabet();
  // The map sorts by attribute, so order keeps the sequence of first use for the legend. Its size
  // is also the index of the next free letter, 255 at most.
  std::map<uint8_t, char32_t> letter_of;
  std::vector<uint8_t> order;
  for (const Cell& cell : page.cells) {
    if (letter_of.count(cell.attr)) continue;
    letter_of[cell.attr] = alphabet[order.size()];
    order.push_back(cell.attr);
  }
  out += "\nlegend\n";
  for (uint8_t attr : order)
    out += Utf8Encode(letter_of[attr]) + " = " + Hex(attr, 2) + "  " + DescribeAttribute(attr) +
           "\n";
  out += "\ncolours\n" + Ruler();
  for (int r = 0; r < kRows; ++r) {
    out += '|';
    for (int c = 0; c < kColumns; ++c)
      out += Utf8Encode(letter_of[page.cells[size_t(r * kColumns + c)].attr]);
    out += "|\n";
  }
  return out;
}

std::vector<unsigned char> ScreenImageBytes(const ScreenPage& page) {
  std::vector<unsigned char> data;
  data.reserve(kScreenBytes);
  // Character first, then attribute, as ScreenFromImage reads them: behind the header, cell n
  // takes bytes 7 + 2n and 8 + 2n.
  for (const Cell& cell : page.cells) {
    data.push_back(cell.ch);
    data.push_back(cell.attr);
  }
  return MakeMemoryImage(MemoryImageHeader{page.type, page.segment, page.offset,
                                           uint16_t(kScreenBytes)},
                         data);
}

std::string ScreenFromImage(const std::vector<unsigned char>& image, ScreenPage& page) {
  // Bytes 5 and 6 may be read only once the header is known to be there. They hold the length, low
  // byte first: A0 0F is 0FA0, or 4000.
  if (image.size() < 7) return "too short for a memory-image header";
  const unsigned length = unsigned(image[5] | (image[6] << 8));
  if (length != unsigned(kScreenBytes))
    return "the header gives " + std::to_string(length) +
           " data bytes; a screen image holds 4000 (80 x 25 cells)";
  // Header and real size can disagree, so both are checked before the page is changed. The last
  // cell, 1999, then reads bytes 4005 and 4006, the end of the image.
  if (image.size() != 7 + size_t(kScreenBytes))
    return "the file is " + std::to_string(image.size()) +
           " bytes long; a screen image is 4007 (the header and 4000 data bytes)";
  page.type = image[0];
  page.segment = uint16_t(image[1] | (image[2] << 8));
  page.offset = uint16_t(image[3] | (image[4] << 8));
  for (int i = 0; i < kScreenCells; ++i)
    page.cells[size_t(i)] = Cell{image[size_t(7 + 2 * i)], image[size_t(8 + 2 * i)]};
  return "";
}

std::string CompileScreenFile(const std::filesystem::path& source,
                              const std::filesystem::path& image) {
  const auto text = ReadBytes(source);
  if (!text) return source.string() + ": cannot read the file";
  ScreenPage page;
  SourceError error;
  if (!ParseScreenSource(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()),
                         page, error)) {
    std::error_code ec;
    std::filesystem::remove(image, ec);  // no stale image may pass for this source's
    return source.string() + ":" + std::to_string(error.line) + ": " + error.message;
  }
  const std::vector<unsigned char> bytes = ScreenImageBytes(page);
  return WriteBytes(image, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                            bytes.size()));
}

std::string DecompileScreenFile(const std::filesystem::path& image,
                                const std::filesystem::path& source) {
  const auto bytes = ReadBytes(image);
  if (!bytes) return image.string() + ": cannot read the file";
  ScreenPage page;
  // The source is written only after the image has passed these checks, so a refused image leaves
  // an existing source as it was.
  if (std::string why = ScreenFromImage(*bytes, page); !why.empty())
    return image.string() + ": " + why;
  return WriteBytes(source, FormatScreenSource(page));
}

}  // namespace korvane::platform
