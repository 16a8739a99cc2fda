#pragma once
// A moment a wait must end by, for waits that may be woken early and go back to sleep.

#include <chrono>

namespace host {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Deadline(std::chrono::milliseconds from_now) : at_(Clock::now() + from_now) {}

  // Whole milliseconds until the deadline, 0 once it has passed: what a poll or a wait
  // takes as its time-out.
  int MillisecondsLeft() const;
  bool Passed() const { return MillisecondsLeft() == 0; }

 private:
  Clock::time_point at_;
};

}  // namespace host
