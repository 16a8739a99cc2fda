/*
 * Reads one line and compares it whole with single letters, so "yes" counts as kOther; the caller
 * decides what that means.
 */
#include "launch/use_map_question.h"

#include <string>
#include <string_view>

namespace keldomar {
namespace {

constexpr std::string_view kUseMapQuestion = "Use a map";

}  // namespace

UseMapAnswer AskUseMap(Console& console) {
  const std::string answer = console.PromptLine(kUseMapQuestion);
  if (answer == "N" || answer == "n") return UseMapAnswer::kNo;
  if (answer == "Y" || answer == "y") return UseMapAnswer::kYes;
  return UseMapAnswer::kOther;
}

}  // namespace keldomar
