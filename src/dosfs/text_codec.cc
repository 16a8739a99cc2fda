/*
 * Converts between UTF-8, Unicode and code page 437, and makes text fit to show on a terminal. One
 * table, kUnicode, drives the code page both ways: kUtf8 is built from it for output, and
 * UnicodeToCp437 searches it for the way back. UTF-8 input goes through DecodeUtf8, whose callers
 * step on by the size it reports or by one byte when there is no whole character. For terminals
 * without UTF-8, text is first made visible, then each character is reduced to Latin-1 or to ASCII
 * by way of its code page 437 byte.
 */
#include "dosfs/text_codec.h"

#include <array>

namespace dosfs {
namespace {

// Every code page 437 byte as the Unicode character a PC screen shows for it. Code 0 is a
// blank; 1 to 31 and 127 are the screen glyphs rather than control codes.
constexpr std::array<char32_t, 256> kUnicode = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// One encoded character held in place, without a terminating zero: only the first `size` bytes
// count.
struct Utf8 {
  std::array<char, 4> bytes{};
  std::size_t size = 0;
};

// `ch` must be a character up to U+10FFFF and no surrogate, as nothing is checked here. U+2588
// takes the three-byte form: 0xE0 | 2, 0x80 | 0x16, 0x80 | 0x08, which is E2 96 88.
constexpr Utf8 Encode(char32_t ch) {
  Utf8 out;
  auto put = [&out](unsigned value) { out.bytes[out.size++] = static_cast<char>(value); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
  return out;
}

constexpr std::array<Utf8, 256> EncodeAll() {
  std::array<Utf8, 256> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = Encode(kUnicode[i]);
  return all;
}

// Built at compile time and kept for the whole run, so Cp437ToUtf8 can hand out views into it.
constexpr std::array<Utf8, 256> kUtf8 = EncodeAll();

// Whether `byte` may follow `lead` as its first continuation byte (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
bool SecondByteFits(std::uint8_t lead, std::uint8_t byte) {
  // After E0 a byte below A0 would encode something under U+0800, which has a shorter form.
  if (lead == 0xE0) return byte >= 0xA0 && byte <= 0xBF;
  // ED A0 and up would be the surrogates, from U+D800.
  if (lead == 0xED) return byte >= 0x80 && byte <= 0x9F;
  // After F0 a byte below 90 would encode something under U+10000, again an overlong form.
  if (lead == 0xF0) return byte >= 0x90 && byte <= 0xBF;
  // F4 90 would already be U+110000, past the last code point.
  if (lead == 0xF4) return byte >= 0x80 && byte <= 0x8F;
  return byte >= 0x80 && byte <= 0xBF;
}

// The nearest ASCII for codes 1 to 31, then 127 to 255, for what neither the encoding nor
// the line-drawing set has: letters without their accents, arrows as their heads.
constexpr std::string_view kAsciiLow = "oo****ooooMFdd*><|!PS_|^v><L-^v";
// NearestAscii indexes this by the code less 127, so each row must keep its length: 1 character,
// then 16 in each of the others. One dropped would shift all that follow.
constexpr std::string_view kAsciiHigh =
    "^"                  // 127 the house
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--24!<>"   // 160
    "###|++++++|+++++"   // 176
    "++++-++++++++=++"   // 192
    "+++++++++++#####"   // 208
    "aBGpSsutFTOd8fen"   // 224
    "=+><()/=o..vn2# ";  // 240

}  // namespace

std::size_t Utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of ASCII; 80 to BF are
  // continuation bytes and end at 0 as well.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

Utf8Char DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const std::size_t length = Utf8Length(lead);
  if (length == 0) return {Utf8Char::State::kInvalid, 0, 1};
  // The mask keeps the lead's payload bits: 1F for two bytes, 0F for three, 07 for four. C3 A9
  // starts with 3, then (3 << 6) | 29 hex gives U+00E9.
  char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    // The text ended inside a sequence that fits so far, so a caller reading in pieces can wait
    // for more bytes.
    if (i >= bytes.size()) return {Utf8Char::State::kPartial, 0, i};
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    const bool fits = i == 1 ? SecondByteFits(lead, byte) : (byte & 0xC0) == 0x80;
    // The size stops short of the byte that did not fit, so that decoding can start again on it.
    if (!fits) return {Utf8Char::State::kInvalid, 0, i};
    ch = (ch << 6) | (byte & 0x3F);
  }
  return {Utf8Char::State::kWhole, ch, length};
}

void AppendUtf8(std::string& out, char32_t ch) {
  const Utf8 utf8 = Encode(ch);
  out.append(utf8.bytes.data(), utf8.size);
}

std::size_t Utf8Count(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    // Stays 1 for ASCII and for a byte that forms no character: E2 96 at the end of the text
    // counts as two.
    std::size_t size = 1;
    if (static_cast<std::uint8_t>(text[0]) >= 0x80) {
      const Utf8Char decoded = DecodeUtf8(text);
      if (decoded.state == Utf8Char::State::kWhole) size = decoded.size;
    }
    text.remove_prefix(size);
    ++count;
  }
  return count;
}

void AppendVisibleText(std::string& out, std::string_view text) {
  constexpr char32_t kC1First = 0x80;
  constexpr char32_t kC1Last = 0x9F;
  constexpr char kUnknown = '?';
  while (!text.empty()) {
    // Printable ASCII, most of any name, goes over in whole runs.
    std::size_t run = 0;
    while (run < text.size() && static_cast<std::uint8_t>(text[run]) >= 0x20 &&
           static_cast<std::uint8_t>(text[run]) < 0x7F) {
      ++run;
    }
    if (run > 0) {
      out.append(text.substr(0, run));
      text.remove_prefix(run);
      continue;
    }
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) {
      // What is left below 80 hex is a control code or 127; its table entry is a glyph, or a blank
      // for 0, so the terminal never receives the code itself.
      out.append(Cp437ToUtf8(lead));
      text.remove_prefix(1);
      continue;
    }
    const Utf8Char decoded = DecodeUtf8(text);
    if (decoded.state != Utf8Char::State::kWhole) {
      // One mark for each byte, so that no byte of a broken sequence is taken for text.
      out += kUnknown;
      text.remove_prefix(1);
      continue;
    }
    // A C1 code is valid UTF-8, so it has to be caught after decoding. C2 85 becomes one mark, not
    // two, since the whole character is removed below.
    if (decoded.ch >= kC1First && decoded.ch <= kC1Last) {
      out += kUnknown;
    } else {
      out.append(text.substr(0, decoded.size));
    }
    text.remove_prefix(decoded.size);
  }
}

void AppendVisibleText(std::string& out, std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) {
    AppendVisibleText(out, text);
    return;
  }
  // Control codes become glyphs first, then the glyphs are narrowed like any other character: ESC
  // turns into U+2190, which is code 27, which ends as '<'.
  const std::string visible = VisibleText(text);
  std::string_view rest = visible;
  while (!rest.empty()) {
    const auto lead = static_cast<std::uint8_t>(rest[0]);
    if (lead < 0x80) {
      out += rest[0];
      rest.remove_prefix(1);
      continue;
    }
    // Visible text is whole UTF-8 by its making; a byte that were not would still be one '?'.
    const Utf8Char decoded = DecodeUtf8(rest);
    rest.remove_prefix(decoded.state == Utf8Char::State::kWhole ? decoded.size : 1);
    if (decoded.state != Utf8Char::State::kWhole) {
      out += '?';
    } else if (encoding == TextEncoding::kLatin1 && decoded.ch >= 0xA0 && decoded.ch <= 0xFF) {
      // From A0 to FF a Latin-1 byte equals its code point. The range starts above the C1 codes,
      // which must not go out as single bytes.
      out += static_cast<char>(decoded.ch);
    } else if (const std::optional<std::uint8_t> cp437 = UnicodeToCp437(decoded.ch)) {
      // In plain ASCII U+00E9 is code 130, entry 3 of the upper table: 'e'.
      out += NearestAscii(*cp437);
    } else {
      out += '?';
    }
  }
}

char NearestAscii(std::uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
  if (ch >= 1 && ch < 0x20) return kAsciiLow[ch - 1];
  // The range above has already taken 20 to 7E hex, so this is 127 to 255 and the index runs from
  // 0 to 128.
  if (ch >= 0x7F) return kAsciiHigh[ch - 0x7F];
  return ' ';
}

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendVisibleText(out, text);
  return out;
}

// The view points into the static table, so it stays valid and the caller need not copy it.
std::string_view Cp437ToUtf8(std::uint8_t ch) {
  return std::string_view(kUtf8[ch].bytes.data(), kUtf8[ch].size);
}

char32_t Cp437ToUnicode(std::uint8_t ch) {
  return kUnicode[ch];
}

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    // ASCII bypasses the glyph table here: a tab stays a tab, where Cp437ToUtf8 would make it a
    // circle.
    if (code < 0x80) {
      out += ch;
    } else {
      out.append(Cp437ToUtf8(code));
    }
  }
  return out;
}

// One unfit character fails the whole text instead of being replaced, so a name is never silently
// changed into another. A glyph such as U+2665 becomes its control code 3, which Cp437TextToUtf8
// hands back as byte 3 and not as the glyph.
std::optional<std::string> Utf8ToCp437Text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Char decoded = DecodeUtf8(text);
    // A sequence cut off at the end fails like a broken one.
    if (decoded.state != Utf8Char::State::kWhole) return std::nullopt;
    const std::optional<std::uint8_t> code = UnicodeToCp437(decoded.ch);
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
    text.remove_prefix(decoded.size);
  }
  return out;
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  // Has to come before the search: the table holds glyphs at 1 to 31 and 127, so control codes
  // would not be found there.
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  // The glyphs of codes 1 to 31 and 127 are found too, so that they round-trip.
  for (std::size_t i = 1; i < kUnicode.size(); ++i) {
    // Only the exact code point matches, not a look-alike: the micro sign U+00B5 gives 230, while
    // the Greek mu U+03BC gives nothing.
    if (kUnicode[i] == ch) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

}  // namespace dosfs
