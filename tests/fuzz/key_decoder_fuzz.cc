// The key decoder over any bytes: no crash, and the same keys whether the bytes come in
// one read or split into many. Then the input is read as a list of typed keys (printable
// ASCII, control keys, cursor and function keys in every form, sequences nobody knows,
// cursor reports, UTF-8, stray bytes) whose keys are known beforehand: every one must come
// out, in order, wherever the reads split it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

using keldomar::KeyDecoder;

// Reads the fuzz input a byte at a time; zero once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Take() { return empty() ? 0 : data_[at_++]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Decoded {
  std::vector<std::string> keys;
  std::vector<std::pair<int, int>> reports;
};

void Drain(KeyDecoder& decoder, Decoded& out) {
  while (auto key = decoder.Next()) out.keys.push_back(*key);
  while (auto report = decoder.TakeCursorReport())
    out.reports.emplace_back(report->row, report->col);
}

// `input` fed in reads whose lengths come from `splits` (all of it at once when empty),
// then the end of input: whatever is held counts as typed.
Decoded Decode(std::string_view input, std::string_view splits) {
  KeyDecoder decoder;
  // Two queries asked: their answers are taken once both came, however the input is split.
  decoder.ExpectCursorReport();
  decoder.ExpectCursorReport();
  Decoded out;
  std::size_t at = 0;
  for (std::size_t i = 0; at < input.size(); ++i) {
    std::size_t length = input.size() - at;
    if (!splits.empty()) length = 1 + static_cast<std::uint8_t>(splits[i % splits.size()]) % 7;
    if (length > input.size() - at) length = input.size() - at;
    decoder.Feed(input.substr(at, length));
    at += length;
    Drain(decoder, out);
  }
  decoder.Expire();
  Drain(decoder, out);
  if (decoder.WaitingForMore()) std::abort();  // nothing may be held after the end
  return out;
}

std::string Extended(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

struct KnownSequence {
  std::string_view bytes;
  int scan;
};

// The cursor and function keys as terminals send them, Up and Down in every form.
constexpr KnownSequence kKnown[] = {
    {"\x1b[A", 72},    {"\x1b[B", 80},  {"\x1bOA", 72},  {"\x1bOB", 80},  {"\x1b[1;5A", 72},
    {"\x1b[1;2B", 80}, {"\x1b[C", 77},  {"\x1b[D", 75},  {"\x1b[H", 71},  {"\x1b[F", 79},
    {"\x1b[5~", 73},   {"\x1b[6~", 81}, {"\x1b[2~", 82}, {"\x1b[3~", 83}, {"\x1bOP", 59},
    {"\x1b[21~", 68},  {"\x1b[[A", 59}, {"\x1b[1~", 71}, {"\x1b[4~", 79}, {"\x1b[15;5~", 63},
};

// UTF-8 of characters code page 437 has, with their code page 437 bytes.
struct Utf8Char {
  std::string_view bytes;
  char cp437;
};
constexpr Utf8Char kUtf8[] = {
    {"\xc3\xa9", '\x82'},      // é
    {"\xc3\xbc", '\x81'},      // ü
    {"\xe2\x96\x91", '\xb0'},  // light shade
    {"\xe2\x95\x90", '\xcd'},  // double horizontal
    {"\xc2\xa0", '\xff'},      // no-break space
    {"\xcf\x80", '\xe3'},      // pi
    {"\xe2\x88\x9a", '\xfb'},  // square root
};

// Builds typed input from the fuzz bytes and the keys it must give.
void AppendToken(Bytes& in, std::string& input, std::vector<std::string>& keys,
                 std::vector<std::pair<int, int>>& reports) {
  const std::uint8_t kind = in.Take() % 9;
  const std::uint8_t value = in.Take();
  switch (kind) {
    case 0:
    case 1: {  // printable ASCII: never lost
      const char ch = static_cast<char>(0x20 + value % 95);
      input += ch;
      keys.emplace_back(1, ch);
      break;
    }
    case 2: {  // a control key (not Escape); an LF just after a CR is the same Enter
      char ch = static_cast<char>(value % 32);
      if (ch == '\x1b') ch = '\x7f';
      const bool after_cr = !input.empty() && input.back() == '\r';
      input += ch;
      if (ch == '\n' && after_cr) break;
      keys.emplace_back(ch == '\n' ? "\r" : ch == '\x7f' ? "\b" : std::string(1, ch));
      break;
    }
    case 3:
    case 4: {
      const KnownSequence& known = kKnown[value % std::size(kKnown)];
      input += known.bytes;
      keys.push_back(Extended(known.scan));
      break;
    }
    case 5: {  // a sequence no key sends: dropped whole, printable bytes inside it too
      constexpr std::string_view kFinals = "Zmcnqz@`";
      input += "\x1b[";
      for (int i = value % 6; i > 0; --i) input += static_cast<char>(0x30 + in.Take() % 16);
      input += kFinals[in.Take() % kFinals.size()];
      break;
    }
    case 6: {  // a cursor position report: kept apart from the keys
      const int row = 1 + value % 99;
      const int col = 1 + in.Take() % 199;
      input += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "R";
      reports.emplace_back(row, col);
      break;
    }
    case 7: {
      const Utf8Char& ch = kUtf8[value % std::size(kUtf8)];
      input += ch.bytes;
      keys.emplace_back(1, ch.cp437);
      break;
    }
    case 8: {  // Escape, then a printable key that starts no sequence
      char ch = static_cast<char>(0x20 + value % 95);
      if (ch == '[' || ch == 'O') ch = 'x';
      input += '\x1b';
      input += ch;
      keys.emplace_back("\x1b");
      keys.emplace_back(1, ch);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);

  // Any bytes: the split reads choose their lengths from the input itself.
  const Decoded whole = Decode(raw, {});
  const Decoded split = Decode(raw, raw);
  const Decoded bytewise = Decode(raw, std::string_view("\0", 1));
  if (whole.keys != split.keys || whole.reports != split.reports) std::abort();
  if (whole.keys != bytewise.keys || whole.reports != bytewise.reports) std::abort();
  for (const std::string& key : whole.keys) {
    if (key.empty() || key.size() > 2 || (key.size() == 2 && key[0] != '\0')) std::abort();
  }

  // The input as typed keys: the first half builds them, the rest chooses the splits.
  Bytes in(data, size / 2 + 1 > size ? size : size / 2 + 1);
  std::string input;
  std::vector<std::string> keys;
  std::vector<std::pair<int, int>> reports;
  while (!in.empty()) AppendToken(in, input, keys, reports);
  // Of the reports, the two that answer the queries give the latest answer; later ones
  // answer nothing and are dropped.
  if (reports.size() >= 2) {
    reports = {reports[1]};
  } else {
    reports.clear();
  }
  const std::string_view splits = raw.substr(size / 2 + 1 > size ? size : size / 2 + 1);
  for (std::string_view how : {std::string_view{}, splits, std::string_view("\0", 1)}) {
    const Decoded typed = Decode(input, how);
    if (typed.keys != keys || typed.reports != reports) std::abort();
  }
  return 0;
}
