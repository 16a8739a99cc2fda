#include "console/key_decoder.h"

#include <cstdint>

#include "console/escape_parsing.h"
#include "dosfs/text_codec.h"

namespace keldomar {
namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than this is not one the decoder knows; it is dropped rather than held.
constexpr std::size_t kLongestSequence = 32;

std::string Extended(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// The final letter of ESC [ x and ESC O x, modifiers or not: cursor keys, Home/End, and the
// F1-F4 of terminals that send them as SS3 (some send them as CSI too).
std::optional<int> LetterScan(char final) {
  switch (final) {
    case 'A':
      return 72;  // Up
    case 'B':
      return 80;  // Down
    case 'C':
      return 77;  // Right
    case 'D':
      return 75;  // Left
    case 'H':
      return 71;  // Home
    case 'F':
      return 79;  // End
    case 'P':
      return 59;  // F1
    case 'Q':
      return 60;  // F2
    case 'R':
      return 61;  // F3
    case 'S':
      return 62;  // F4
    default:
      return std::nullopt;
  }
}

// ESC [ n ~ (with or without modifiers), as xterm, VTE and the linux console send them.
std::optional<int> TildeScan(int number) {
  switch (number) {
    case 1:
    case 7:
      return 71;  // Home
    case 4:
    case 8:
      return 79;  // End
    case 2:
      return 82;  // Ins
    case 3:
      return 83;  // Del
    case 5:
      return 73;  // PgUp
    case 6:
      return 81;  // PgDn
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return 59 + (number - 11);  // F1-F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return 64 + (number - 17);  // F6-F10
    default:
      return std::nullopt;
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  Decode();
}

std::optional<std::string> KeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool KeyDecoder::WaitingForMore() const {
  return !pending_.empty();
}

void KeyDecoder::Expire() {
  expired_ = true;
  Decode();
  expired_ = false;
}

void KeyDecoder::ExpectCursorReport() {
  ++asked_;
}

std::optional<CursorReport> KeyDecoder::TakeCursorReport() {
  if (answered_ < asked_ || !latest_) return std::nullopt;
  const CursorReport report = *latest_;
  latest_.reset();
  return report;
}

void KeyDecoder::DiscardKeys() {
  // What is still held may be a cursor report on its way, so it stays.
  keys_.clear();
}

void KeyDecoder::Decode() {
  while (!pending_.empty()) {
    // CR LF is one Enter however the two are split over reads; so are a lone CR and a lone LF.
    if (pending_[0] == '\n' && after_cr_) {
      after_cr_ = false;
      pending_.erase(0, 1);
      continue;
    }
    after_cr_ = pending_[0] == '\r';
    const std::size_t used = pending_[0] == kEsc                              ? DecodeEscape()
                             : static_cast<std::uint8_t>(pending_[0]) >= 0x80 ? DecodeUtf8()
                                                                              : DecodeByte();
    if (used == 0) return;  // the start of a sequence that more bytes may complete
    pending_.erase(0, used);
  }
}

std::size_t KeyDecoder::DecodeByte() {
  switch (pending_[0]) {
    case '\r':
    case '\n':
      keys_.push_back("\r");  // Enter
      break;
    case '\x7f':
    case '\b':
      keys_.push_back("\b");  // Backspace, whichever the terminal sends
      break;
    default:
      keys_.push_back(pending_.substr(0, 1));  // Ctrl-C, Tab and printable ASCII as they are
  }
  return 1;
}

std::size_t KeyDecoder::DecodeUtf8() {
  const dosfs::Utf8Char decoded = dosfs::DecodeUtf8(pending_);
  switch (decoded.state) {
    case dosfs::Utf8Char::State::kPartial:
      return expired_ ? decoded.size : 0;
    case dosfs::Utf8Char::State::kInvalid:
      return decoded.size;  // drop what came so far, decode the rest afresh
    case dosfs::Utf8Char::State::kWhole:
      break;
  }
  // Characters code page 437 cannot show are dropped.
  if (auto cp437 = dosfs::UnicodeToCp437(decoded.ch)) {
    keys_.push_back(std::string(1, static_cast<char>(*cp437)));
  }
  return decoded.size;
}

std::size_t KeyDecoder::DecodeEscape() {
  if (pending_.size() < 2) return Incomplete();
  const char kind = pending_[1];
  if (kind == '[' && pending_.size() >= 3 && pending_[2] == '[') {
    // The linux console's F1-F5: ESC [ [ A to ESC [ [ E.
    if (pending_.size() < 4) return Incomplete();
    const char final = pending_[3];
    if (final >= 'A' && final <= 'E') keys_.push_back(Extended(59 + (final - 'A')));
    return 4;
  }
  if (kind != '[' && kind != 'O') {
    keys_.push_back(std::string(1, kEsc));  // Escape, then the next byte as a key of its own
    return 1;
  }
  // CSI (ESC [) or SS3 (ESC O): parameter bytes, intermediate bytes, one final byte.
  std::size_t at = 2;
  while (at < pending_.size()) {
    const auto byte = static_cast<std::uint8_t>(pending_[at]);
    if (byte >= 0x40 && byte <= 0x7E) break;
    if (byte < 0x20 || byte > 0x3F || at >= kLongestSequence) {
      // Not a sequence after all: Escape, and the rest decoded as typed.
      keys_.push_back(std::string(1, kEsc));
      return 1;
    }
    ++at;
  }
  if (at >= pending_.size()) return Incomplete();
  Sequence(kind, std::string_view(pending_).substr(2, at - 2), pending_[at]);
  return at + 1;
}

std::size_t KeyDecoder::Incomplete() {
  if (!expired_) return 0;
  keys_.push_back(std::string(1, kEsc));  // nothing followed in time: the Escape key itself
  return 1;
}

void KeyDecoder::Sequence(char kind, std::string_view params, char final) {
  const std::vector<int> numbers = CsiNumbers(params);
  if (kind == '[' && final == 'R' && numbers.size() == 2) {
    // A cursor position report. Shift-F3 can look the same; it is not a key we need.
    if (answered_ < asked_) {
      ++answered_;
      latest_ = CursorReport{numbers[0], numbers[1]};
    }
    return;
  }
  std::optional<int> scan;
  if (kind == '[' && final == '~') {
    scan = TildeScan(numbers[0]);
  } else {
    scan = LetterScan(final);
  }
  if (scan) keys_.push_back(Extended(*scan));  // unknown sequences are dropped whole
}

}  // namespace keldomar
