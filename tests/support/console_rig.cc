/*
 * Plays the far end of a terminal on a clock that moves only inside WaitInput. Typed bytes and
 * cursor reports share one queue, ordered by arrival time. Each wait first answers new cursor
 * queries found in the output, then moves the clock to the next arrival or to the time limit.
 */
#include "support/console_rig.h"

#include <algorithm>

#include "console/escape_cells.h"

namespace keldomar::tests {

void FakeTerminal::TypeAfter(int after_ms, std::string bytes) {
  // With the last bytes due at 300 ms and the clock at 500, a delay of 100 gives 600.
  last_typed_ = std::max(last_typed_, now_) + std::chrono::milliseconds(after_ms);
  Arrive(last_typed_, std::move(bytes));
}

void FakeTerminal::Arrive(std::chrono::steady_clock::time_point at, std::string bytes) {
  // Stops at the first strictly later arrival, so bytes due at the same moment keep their order.
  auto later = std::find_if(arrivals_.begin(), arrivals_.end(),
                            [at](const Arrival& arrival) { return arrival.at > at; });
  arrivals_.insert(later, Arrival{at, std::move(bytes)});
}

void FakeTerminal::AnswerCursorQueries() {
  // The console asks where the cursor is after each command; answer as a terminal would.
  std::size_t queries = 0;
  const std::string_view query = EscapeCells::CursorQuery();
  for (std::size_t at = output_.find(query); at != std::string::npos;
       at = output_.find(query, at + 1)) {
    ++queries;
  }
  if (queries > answered_ && cursor_row_ > 0) {
    answered_ = queries;
    Arrive(now_ + std::chrono::milliseconds(cursor_delay_ms_),
           "\x1b[" + std::to_string(cursor_row_) + ";" + std::to_string(cursor_col_) + "R");
  }
}

InputStatus FakeTerminal::WaitInput(std::string& bytes, int timeout_ms) {
  AnswerCursorQueries();
  if (arrivals_.empty()) {
    if (timeout_ms < 0) return InputStatus::kEndOfInput;
    now_ += std::chrono::milliseconds(timeout_ms);
    return InputStatus::kTimeout;
  }
  const auto next = arrivals_.front().at;
  if (timeout_ms >= 0 && next > now_ + std::chrono::milliseconds(timeout_ms)) {
    now_ += std::chrono::milliseconds(timeout_ms);
    return InputStatus::kTimeout;
  }
  now_ = std::max(now_, next);
  // Everything that has arrived by now comes in one read, as from a real terminal.
  while (!arrivals_.empty() && arrivals_.front().at <= now_) {
    bytes += arrivals_.front().bytes;
    arrivals_.pop_front();
  }
  return InputStatus::kBytes;
}

}  // namespace keldomar::tests
