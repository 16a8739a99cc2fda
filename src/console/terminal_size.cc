/*
 * Checks a window against a fixed minimum size and words the refusal; both functions read the same
 * two constants, so test and message cannot disagree.
 */
#include "console/terminal_size.h"

namespace keldomar {
namespace {

constexpr int kNeededCols = 80;
constexpr int kNeededRows = 24;

}  // namespace

bool BigEnough(TerminalSize size) {
  return size.cols >= kNeededCols && size.rows >= kNeededRows;
}

std::string TooSmallMessage(TerminalSize size) {
  return "keldomar needs a terminal of at least " + std::to_string(kNeededCols) + " x " +
         std::to_string(kNeededRows) + "; this one is " + std::to_string(size.cols) + " x " +
         std::to_string(size.rows);
}

}  // namespace keldomar
