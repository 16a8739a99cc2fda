#include "console/terminal_charset.h"

#include "dosfs/text_codec.h"

namespace keldomar {
namespace {

// The line-drawing set has single lines only: every box character, single or double, is
// drawn with the single line of the same shape. Shades become its checkerboard.
struct LineDrawing {
  std::uint8_t cp437;
  char dec;
};
constexpr LineDrawing kLineDrawing[] = {
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},                            // shades
    {0xB3, 'x'}, {0xBA, 'x'},                                         // vertical
    {0xC4, 'q'}, {0xCD, 'q'},                                         // horizontal
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},               // top left
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB7, 'k'}, {0xB8, 'k'},               // top right
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD3, 'm'}, {0xD4, 'm'},               // bottom left
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'},               // bottom right
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},               // tee right
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},               // tee left
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},               // tee down
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},               // tee up
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'},               // cross
    {0x04, '`'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xE3, '{'},  // ♦ ± ≥ ≤ π
    {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'}, {0x9C, '}'},               // ° ∙ · £
};

}  // namespace

TerminalCharset::TerminalCharset(TextEncoding encoding) : encoding_(encoding) {
  for (int ch = 0; ch < 256; ++ch) {
    const auto byte = static_cast<std::uint8_t>(ch);
    Glyph& glyph = glyphs_[ch];
    if (encoding == TextEncoding::kUtf8) {
      glyph.bytes = std::string(dosfs::Cp437ToUtf8(byte));
      continue;
    }
    glyph.bytes = std::string(1, dosfs::NearestAscii(byte));
  }
  if (encoding == TextEncoding::kUtf8) return;
  for (const LineDrawing& line : kLineDrawing) glyphs_[line.cp437] = Glyph{{line.dec}, true};
  if (encoding == TextEncoding::kLatin1) {
    // ISO-8859-1 holds Unicode's first 256 characters as they are: each one that code page
    // 437 also has is written as itself, before any stand-in.
    for (char32_t unicode = 0xA0; unicode <= 0xFF; ++unicode) {
      if (auto cp437 = dosfs::UnicodeToCp437(unicode)) {
        glyphs_[*cp437] = Glyph{std::string(1, static_cast<char>(unicode)), false};
      }
    }
  }
}

}  // namespace keldomar
