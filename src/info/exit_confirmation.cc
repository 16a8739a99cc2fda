/*
 * Clears the screen and asks the exit question once, then ends the program or sets display mode 9
 * for the caller.
 */
#include "info/exit_confirmation.h"

#include <string_view>

namespace keldomar {
namespace {

constexpr std::string_view kExitQuestion = "Are you sure you want to exit (Y/N)";
constexpr int kQuestionRow = 12;
constexpr int kQuestionColumn = 22;
constexpr int kQuestionColour = 4;

}  // namespace

void ConfirmExit(Console& console) {
  console.ClearScreen();
  console.SetDisplayMode(8);
  console.SetForeground(kQuestionColour);
  console.MoveCursor(kQuestionRow, kQuestionColumn);
  const std::string answer = console.PromptLine(kExitQuestion);
  // Just the single letter counts: `yes`, or an empty answer, is taken as a no.
  if (answer == "y" || answer == "Y") {
    console.SetDisplayMode(0);
    console.EndProgram();
  }
  console.SetDisplayMode(9);
}

}  // namespace keldomar
