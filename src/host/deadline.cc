/*
 * Computes a wait's time-out and cuts off any part of a millisecond: 2.7 ms left gives 2.
 */
#include "host/deadline.h"

namespace host {

int Deadline::MillisecondsLeft(Clock::time_point now) const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at_ - now);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace host
