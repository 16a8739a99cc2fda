#pragma once
// The "Use a map" question that the plain launch and the batch file ask before the map
// dialogue.

#include "console/console.h"

namespace keldomar {

enum class UseMapAnswer {
  kNo,     // exactly "N" or "n"
  kYes,    // exactly "Y" or "y"
  kOther,  // anything else, the empty answer included
};

// Asks "Use a map" once through PromptLine and sorts the answer, compared exactly.
UseMapAnswer AskUseMap(Console& console);

}  // namespace keldomar
