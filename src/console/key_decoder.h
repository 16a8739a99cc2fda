#pragma once
// Turns terminal input bytes into DOS key strings. It does no I/O: bytes go in as they are
// read, keys come out, and a read split anywhere gives the same keys as a whole one.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "dosfs/host_encoding.h"

namespace keldomar {

struct CursorReport {
  int row = 0;
  int col = 0;
};

class KeyDecoder {
 public:
  // How long a lone Escape waits for the rest of a sequence before it counts as the key.
  static constexpr int kEscapeTimeoutMs = 50;

  // Typed characters outside ASCII come in the terminal's encoding: UTF-8, or one byte each
  // in ISO-8859-1. A plain ASCII terminal sends none, and any such byte is dropped.
  explicit KeyDecoder(dosfs::TextEncoding encoding = dosfs::TextEncoding::kUtf8)
      : encoding_(encoding) {}

  void Feed(std::string_view bytes);
  // Keys that are DOS key strings already, one after another (a Windows console's key
  // records): a 0 and the scan code for an extended key, one byte for any other. They
  // come after the keys of the bytes fed before.
  void FeedKeys(std::string_view keys);

  // The next key: one code page 437 byte for an ordinary key (Enter 13, Backspace 8,
  // Ctrl-C 3, Escape 27; a typed character becomes its code page 437 byte), or code 0 and the PC
  // scan code for an extended key (Up 72, Down 80, Left 75, Right 77, Home 71, End 79,
  // PgUp 73, PgDn 81, Ins 82, Del 83, F1-F10 59-68), both ESC [ and ESC O forms. Sequences
  // it does not know are dropped whole.
  std::optional<std::string> Next();

  // True while it holds the start of a sequence that more bytes may complete.
  bool WaitingForMore() const;
  // No more bytes came in time: what is held counts as typed (a lone Escape is key 27).
  void Expire();

  // A cursor position report (ESC [ row ; col R) is never a key. It is kept only as the
  // answer to a query the caller said it sent; one nobody asked for is dropped. Terminals
  // answer in order, so a late answer to an earlier query is never taken for a later one.
  void ExpectCursorReport();
  // The answer to the latest query, once every query sent so far has been answered.
  std::optional<CursorReport> TakeCursorReport();

  // Drops every key not yet taken (Ctrl-Break discards type-ahead).
  void DiscardKeys();

 private:
  void Decode();
  // Each takes the key at the front of `pending_` and returns the bytes it used, or 0 while
  // the sequence there is still incomplete.
  std::size_t DecodeByte();
  std::size_t DecodeUtf8();
  std::size_t DecodeOneByteCharacter();
  std::size_t DecodeEscape();
  std::size_t Incomplete();
  void Sequence(char kind, std::string_view params, char final);

  dosfs::TextEncoding encoding_;
  std::string pending_;
  bool expired_ = false;   // during Expire: incomplete sequences count as typed
  bool after_cr_ = false;  // the last byte taken was CR: an LF now is the same Enter
  std::deque<std::string> keys_;
  long asked_ = 0;     // cursor queries sent
  long answered_ = 0;  // of those, answered
  std::optional<CursorReport> latest_;
};

}  // namespace keldomar
