#include "console/key_decoder.h"

#include <cstdint>

#include "console/escape_parsing.h"
#include "console/key_table.h"
#include "dosfs/text_codec.h"

namespace keldomar {
namespace {

constexpr char kEsc = '\x1b';
// A sequence longer than this is not one the decoder knows; it is dropped rather than held.
constexpr std::size_t kLongestSequence = 32;

// The DOS key for a sequence in the key table's form; unknown sequences are dropped whole.
void PushExtended(std::deque<std::string>& keys, std::string_view sequence) {
  if (const auto scan = ScanOfSequence(sequence)) {
    keys.push_back(std::string{'\0', static_cast<char>(*scan)});
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  Decode();
}

void KeyDecoder::FeedKeys(std::string_view keys) {
  while (!keys.empty()) {
    const std::size_t size = keys[0] == '\0' && keys.size() > 1 ? 2 : 1;
    keys_.emplace_back(keys.substr(0, size));
    keys.remove_prefix(size);
  }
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
    const bool beyond_ascii = static_cast<std::uint8_t>(pending_[0]) >= 0x80;
    const std::size_t used = pending_[0] == kEsc                       ? DecodeEscape()
                             : !beyond_ascii                           ? DecodeByte()
                             : encoding_ == dosfs::TextEncoding::kUtf8 ? DecodeUtf8()
                                                                       : DecodeOneByteCharacter();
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

std::size_t KeyDecoder::DecodeOneByteCharacter() {
  // ISO-8859-1 is Unicode's first 256 characters; its C1 codes and every byte of an ASCII
  // terminal beyond 127 are no characters.
  const auto byte = static_cast<std::uint8_t>(pending_[0]);
  if (encoding_ == dosfs::TextEncoding::kLatin1 && byte >= 0xA0) {
    if (auto cp437 = dosfs::UnicodeToCp437(byte)) {
      keys_.push_back(std::string(1, static_cast<char>(*cp437)));
    }
  }
  return 1;
}

std::size_t KeyDecoder::DecodeEscape() {
  if (pending_.size() < 2) return Incomplete();
  const char kind = pending_[1];
  if (kind == '[' && pending_.size() >= 3 && pending_[2] == '[') {
    // The linux console's F1-F5: ESC [ [ A to ESC [ [ E.
    if (pending_.size() < 4) return Incomplete();
    PushExtended(keys_, std::string_view(pending_).substr(0, 4));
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
  // In the table's form: SS3 written as CSI, modifiers left out.
  std::string sequence = "\x1b[";
  if (final == '~') {
    if (kind != '[') return;
    sequence += std::to_string(numbers[0]);
  }
  sequence += final;
  PushExtended(keys_, sequence);
}

}  // namespace keldomar
