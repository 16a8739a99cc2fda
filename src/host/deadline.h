#pragma once
// A moment a wait must end by, for waits that may be woken early and go back to sleep.

#include <chrono>

namespace host {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Deadline(std::chrono::milliseconds from_now) : Deadline(from_now, Clock::now()) {}
  // Counted on another clock of the same kind (a test terminal's): `now` is its reading.
  Deadline(std::chrono::milliseconds from_now, Clock::time_point now) : at_(now + from_now) {}

  // Whole milliseconds until the deadline, 0 once it has passed: what a poll or a wait
  // takes as its time-out.
  int MillisecondsLeft() const { return MillisecondsLeft(Clock::now()); }
  int MillisecondsLeft(Clock::time_point now) const;
  bool Passed() const { return MillisecondsLeft() == 0; }

 private:
  Clock::time_point at_;
};

}  // namespace host
