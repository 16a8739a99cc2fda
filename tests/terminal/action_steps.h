#pragma once
// Steps that the end-to-end tests of menu items 1 to 6 share: choosing an item, answering
// a prompt once it stands, and getting through the interpreter's pause.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::tests {

inline constexpr std::string_view kMapHint = "Type 'EXIT' to go back, '?' to view maps";
inline constexpr std::string_view kMapPrompt = "What map do you want to use ? ";
inline constexpr std::string_view kUseMapPrompt = "Use a map? ";
inline constexpr std::string_view kPauseText = "Press any key to continue . . .";
inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
inline constexpr std::string_view kBreak = "*Break*";
inline constexpr std::string_view kContinuePrompt = "Do you want to continue? ";
inline constexpr std::string_view kMade = "Batch file made. To run, just type 'runit'";

// Rows of the screen whose text is exactly `text`.
inline int CountRows(const PtySession& session, std::string_view text) {
  int count = 0;
  for (int row = 1; row <= 25; ++row) count += session.RowText(row) == text ? 1 : 0;
  return count;
}

// The first row whose text begins with `text`; 0 when none does.
inline int RowStarting(const PtySession& session, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (session.RowText(row).rfind(text, 0) == 0) return row;
  }
  return 0;
}

// True when the cursor stands right after `prompt` at the start of its row: the program
// is waiting for an answer to it.
inline bool AtPrompt(const PtySession& session, std::string_view prompt) {
  const std::string row = session.RowText(session.cursor_row());
  return session.cursor_col() == static_cast<int>(prompt.size()) + 1 &&
         row.size() <= prompt.size() &&
         row + std::string(prompt.size() - row.size(), ' ') == prompt;
}

// Waits for the fatal report: a row beginning "<message> in module KELDOMAR at address ",
// and on the next row "Hit any key to return to system" with the cursor after it. The
// cursor is part of the wait because a frame may reach the terminal in more than one read.
inline bool WaitForFatalReport(PtySession& session, std::string_view message) {
  const std::string report = std::string(message) + " in module KELDOMAR at address ";
  return session.WaitUntil([&] {
    const int row = RowStarting(session, report);
    return row > 0 && AtPrompt(session, kHitAnyKey) && session.cursor_row() == row + 1;
  });
}

// Waits for the menu, then chooses `item` with Down and Enter.
inline ::testing::AssertionResult ChooseItem(PtySession& session, int item) {
  if (!WaitForMenu(session)) return ::testing::AssertionFailure() << "no menu\n" << session.Dump();
  for (int i = 1; i < item; ++i) session.Type(kDown);
  session.Type(kEnter);
  return ::testing::AssertionSuccess();
}

// Waits until `prompt` waits for an answer at the cursor, then types `answer` and Enter.
inline ::testing::AssertionResult Answer(PtySession& session, std::string_view prompt,
                                         std::string_view answer) {
  if (!session.WaitUntil([&] { return AtPrompt(session, prompt); })) {
    return ::testing::AssertionFailure() << "no prompt \"" << prompt << "\"\n" << session.Dump();
  }
  session.Type(answer);
  session.Type(kEnter);
  return ::testing::AssertionSuccess();
}

// Answers a series of prompts in turn. After "?" it waits for the listing to end (the next
// hint line), so that no answer is typed while the interpreter owns the terminal.
inline ::testing::AssertionResult AnswerAll(
    PtySession& session, const std::vector<std::pair<std::string_view, std::string>>& answers) {
  for (const auto& [prompt, answer] : answers) {
    const int hints = CountRows(session, kMapHint);
    if (auto typed = Answer(session, prompt, answer); !typed) return typed;
    if (answer == "?" && !session.WaitUntil([&] { return CountRows(session, kMapHint) > hints; })) {
      return ::testing::AssertionFailure() << "no hint after the listing\n" << session.Dump();
    }
  }
  return ::testing::AssertionSuccess();
}

// Waits for the interpreter's pause and presses a key.
inline ::testing::AssertionResult GetThroughPause(PtySession& session) {
  if (!session.WaitUntil([&] { return AtPrompt(session, kPauseText); })) {
    return ::testing::AssertionFailure() << "no pause\n" << session.Dump();
  }
  session.Type(" ");
  return ::testing::AssertionSuccess();
}

// Waits for the menu to come back after an action; the cursor shows only in text mode.
inline ::testing::AssertionResult BackAtMenu(PtySession& session, int mode) {
  if (!WaitForMenu(session)) return ::testing::AssertionFailure() << "no menu\n" << session.Dump();
  if (session.cursor_visible() != (mode == 0)) {
    return ::testing::AssertionFailure() << "menu not in mode " << mode << "\n" << session.Dump();
  }
  return ::testing::AssertionSuccess();
}

// From the first menu, item 6 through the help page's pause, which only a working
// interpreter gives, and back to the menu (still in the start-up mode 9): the launcher found
// its interpreter.
inline ::testing::AssertionResult HelpPageRunsThroughTheInterpreter(PtySession& session) {
  if (auto chosen = ChooseItem(session, 6); !chosen) return chosen;
  if (auto paused = GetThroughPause(session); !paused) return paused;
  return BackAtMenu(session, 9);
}

// From the first menu, EXIT: Up once from item 1, then Enter, and the question shows.
inline void OpenExitPrompt(PtySession& session) {
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();
  session.Type(kUp);
  ASSERT_TRUE(WaitForMenu(session, 7)) << session.Dump();
  session.Type(kEnter);
  ASSERT_TRUE(WaitForExitPrompt(session)) << session.Dump();
}

// Ends the program from the first menu the ordinary way: item 7 and "y".
inline void ExitFromMenu(PtySession& session) {
  ASSERT_NO_FATAL_FAILURE(OpenExitPrompt(session));
  session.Type("y\r");
}

}  // namespace keldomar::tests
