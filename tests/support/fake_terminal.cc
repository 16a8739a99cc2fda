#include "support/fake_terminal.h"

namespace keldomar::tests {

InputStatus FakeTerminal::WaitInput(std::string& bytes, int timeout_ms) {
  // The console asks where the cursor is after each command; answer as a terminal would.
  std::size_t queries = 0;
  for (std::size_t at = output_.find("\x1b[6n"); at != std::string::npos;
       at = output_.find("\x1b[6n", at + 1)) {
    ++queries;
  }
  if (queries > answered_ && cursor_row_ > 0) {
    answered_ = queries;
    bytes += "\x1b[" + std::to_string(cursor_row_) + ";" + std::to_string(cursor_col_) + "R";
  }
  if (!input_.empty()) {
    bytes += input_;
    input_.clear();
    return InputStatus::kBytes;
  }
  if (!bytes.empty()) return InputStatus::kBytes;
  return timeout_ms >= 0 ? InputStatus::kTimeout : InputStatus::kEndOfInput;
}

}  // namespace keldomar::tests
