/*
 * Sorts a console key record into text for the decoder, a finished DOS key string or nothing; the
 * scan code counts only when the character is 0.
 */
#include "console/key_record.h"

#include "console/key_table.h"
#include "dosfs/text_codec.h"

namespace keldomar {

RecordInput InputOfRecord(char16_t ch, int scan) {
  RecordInput input;
  if (ch == 0) {
    if (auto key = ExtendedKey(scan)) input = {RecordInput::Kind::kKey, std::move(*key)};
    return input;
  }
  if (ch >= 0xD800 && ch <= 0xDFFF) return input;
  input.kind = RecordInput::Kind::kText;
  dosfs::AppendUtf8(input.bytes, ch);
  return input;
}

}  // namespace keldomar
