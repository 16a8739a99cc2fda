// The console operations on a real screen model, with scripted keys and a recording runner.

#include "console/console.h"

#include <gtest/gtest.h>

#include "support/console_rig.h"
#include "support/screen_text.h"

namespace keldomar {
namespace {

using tests::ConsoleRig;
using tests::ConsoleTest;
using tests::RowText;

using PromptLineTest = ConsoleTest;

// The answer comes back without its outer blanks, yet they are echoed as typed. The prompt plus "?
// " fills 14 cells from column 22 and the four typed characters fill 36 to 39, so the checked
// range covers exactly the whole line.
TEST_F(PromptLineTest, EchoesThePromptAndAnswerAndMovesToTheNextRow) {
  terminal.Type("  Y \r");
  console.MoveCursor(12, 22);
  EXPECT_EQ(console.PromptLine("Are you sure"), "Y");
  EXPECT_EQ(tests::CellsText(console.screen(), 12, 22, 39), "Are you sure?   Y ");
  EXPECT_EQ(console.screen().row(), 13);
  EXPECT_EQ(console.screen().col(), 1);
}

// The two backspaces cut "abx" to "a", "c" makes it "ac", and Escape then empties the line. After
// that "zz", a backspace and "q" leave "zq".
TEST_F(PromptLineTest, BackspaceAndEscapeEditTheLine) {
  terminal.Type("abx\b\bc\x1bzz\bq\r");
  EXPECT_EQ(console.PromptLine("Map"), "zq");
  EXPECT_EQ(RowText(console.screen(), 1), "Map? zq");
}

// Surplus backspaces must stop at the start of the answer, or they would eat into the prompt.
TEST_F(PromptLineTest, BackspaceOnAnEmptyLineErasesNothing) {
  terminal.Type("\b\bn\r");
  EXPECT_EQ(console.PromptLine("Use a map"), "n");
  EXPECT_EQ(RowText(console.screen(), 1), "Use a map? n");
}

// Up and Left reach the prompt as two-character key strings. Neither may add text, and Left must
// not act as a backspace.
TEST_F(PromptLineTest, ExtendedKeysDoNotEditTheLine) {
  terminal.Type("a\x1b[Ab\x1b[D\r");
  EXPECT_EQ(console.PromptLine("Map"), "ab");
}

// The 45 characters past the limit are dropped, but Enter must still work on a full line.
TEST_F(PromptLineTest, TakesAtMost255Characters) {
  terminal.Type(std::string(300, 'm') + "\r");
  EXPECT_EQ(console.PromptLine("Map"), std::string(255, 'm'));
}

// An unquoted comma makes the whole line invalid, so the question is printed again on a new row.
// Within quotes the comma is kept, and the quotes are echoed but are not part of the result.
TEST_F(PromptLineTest, CommaAsksAgainAfterRedoFromStart) {
  terminal.Type("a,b\r\"a,b\"\r");
  EXPECT_EQ(console.PromptLine("What map do you want to use "), "a,b");
  EXPECT_EQ(RowText(console.screen(), 1), "What map do you want to use ? a,b");
  EXPECT_EQ(RowText(console.screen(), 2), "Redo from start");
  EXPECT_EQ(RowText(console.screen(), 3), "What map do you want to use ? \"a,b\"");
}

TEST_F(PromptLineTest, TypedUtf8BecomesCodePage437) {
  terminal.Type("caf\xC3\xA9\r");
  EXPECT_EQ(console.PromptLine("Map"), "caf\x82");
}

// The break leaves by exception, so the "ab" typed before it is never returned as an answer.
TEST_F(PromptLineTest, CtrlCIsABreak) {
  terminal.Type("ab\x03");
  EXPECT_THROW(console.PromptLine("Map"), BreakRequest);
}

// The scripted keys run out before Enter. The unfinished "ab" must not count as an answer, and the
// reason must tell this end apart from others.
TEST_F(PromptLineTest, EndOfInputEndsTheProgram) {
  terminal.Type("ab");
  try {
    console.PromptLine("Map");
    FAIL() << "no end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, ProgramEnd::Reason::kEndOfInput);
  }
}

using RunCommandTest = ConsoleTest;

TEST_F(RunCommandTest, RunsLinesUpTo124CharactersAndRefusesLonger) {
  terminal.set_interactive(true);
  terminal.set_cursor_after_command(5, 1);
  const std::string longest(124, 'x');
  console.RunCommand(longest);
  EXPECT_EQ(runner.lines(), std::vector<std::string>{longest});
  try {
    console.RunCommand(std::string(125, 'x'));
    FAIL() << "125 characters ran";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message(), "Illegal function call");
  }
  // The refused line must not reach the runner, so the count stays at the one line that ran.
  EXPECT_EQ(runner.lines().size(), 1u);
}

// The command prints without the screen model seeing it, so the model has to take its row from the
// terminal's cursor answer before anything more is printed.
TEST_F(RunCommandTest, OutputGoesOnWhereTheCommandLeftTheCursor) {
  terminal.set_interactive(true);
  terminal.set_cursor_after_command(7, 1);
  console.RunCommand("DIR *.MAP /W /P");
  console.PrintLine("next");
  EXPECT_EQ(RowText(console.screen(), 7), "next");
  EXPECT_EQ(terminal.handovers(), 1);
}

// Row 25 is no legal position for MoveCursor, so a cursor found there has to be brought back to
// row 24.
TEST_F(RunCommandTest, CursorLeftOnRow25ScrollsAndGoesOnAtRow24) {
  terminal.set_interactive(true);
  terminal.set_cursor_after_command(25, 1);
  console.RunCommand("pause");
  EXPECT_EQ(console.screen().row(), 24);
  EXPECT_EQ(console.screen().col(), 1);
}

// Without an answer the console gives up waiting and assumes row 24.
TEST_F(RunCommandTest, ATerminalThatNeverAnswersDoesNotHang) {
  terminal.set_interactive(true);  // no cursor answer set
  console.RunCommand("pause");
  EXPECT_EQ(console.screen().row(), 24);
}

// The first answer is awaited 3 s; later ones three of its round trips, and at least 1 s.
// A late answer to the first query is not taken for the second.
TEST(CursorAnswerTest, AwaitedAsLongAsTheFirstRoundTripShowed) {
  struct Case {
    int first_ms;
    int later_ms;
    int first_row;
    int later_row;
  };
  // A row of 24 means that the answer came too late. After a first trip of 500 ms the later wait
  // is 1500 ms, so 1500 is in time and 1501 is not. After 0 ms the 1 s minimum applies, as it does
  // when the first answer missed its 3 s.
  const Case cases[] = {
      {0, 0, 7, 9},      {3000, 0, 7, 9},    {0, 1000, 7, 9},     {0, 1001, 7, 24},
      {500, 1500, 7, 9}, {500, 1501, 7, 24}, {3001, 1000, 24, 9}, {3001, 1001, 24, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first_ms << " then " << c.later_ms);
    // Each case needs its own console, because the first round trip decides how long later answers
    // are awaited.
    ConsoleRig rig;
    rig.terminal.set_interactive(true);
    rig.terminal.set_cursor_after_command(7, 1, c.first_ms);
    rig.console.RunCommand("pause");
    EXPECT_EQ(rig.console.screen().row(), c.first_row);
    rig.console.ClearScreen();
    rig.terminal.set_cursor_after_command(9, 1, c.later_ms);
    rig.console.RunCommand("pause");
    EXPECT_EQ(rig.console.screen().row(), c.later_row);
  }
}

TEST(EscapeTimeoutTest, TheRestOfASequenceWithin50MsMakesOneKey) {
  const std::string up{'\0', static_cast<char>(72)};
  struct Case {
    int rest_after_ms;
    std::vector<std::string> keys;
  };
  // The limit itself still counts as in time. One millisecond more and Escape is a key of its own,
  // with "[" and "A" following as typed text.
  for (const Case& c : {Case{0, {up}}, Case{KeyDecoder::kEscapeTimeoutMs, {up}},
                        Case{KeyDecoder::kEscapeTimeoutMs + 1, {"\x1b", "[", "A"}}}) {
    SCOPED_TRACE(c.rest_after_ms);
    ConsoleRig rig;
    rig.terminal.Type("\x1b");
    rig.terminal.TypeAfter(c.rest_after_ms, "[A");
    std::vector<std::string> keys;
    // Only the expected number of keys is read, since one more call hits the end of input. The
    // throw checked below thus proves that no key was left over.
    for (std::size_t i = 0; i < c.keys.size(); ++i) keys.push_back(rig.console.WaitKey());
    EXPECT_EQ(keys, c.keys);
    EXPECT_THROW(rig.console.WaitKey(), ProgramEnd);
  }
}

TEST_F(RunCommandTest, FailuresToStartAreFatal) {
  struct Case {
    RunOutcome outcome;
    const char* message;
  };
  for (Case c : {Case{RunOutcome::kCannotStart, "Illegal function call"},
                 Case{RunOutcome::kNoMemory, "Out of memory"}}) {
    SCOPED_TRACE(c.message);
    runner.set_outcome(c.outcome);
    try {
      console.RunCommand("pause");
      FAIL() << "no fatal error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

// Row 25 is refused here even though a command may leave the real cursor there.
TEST_F(ConsoleTest, IllegalModesAndPositionsAreFatal) {
  EXPECT_THROW(console.SetDisplayMode(1), FatalError);
  EXPECT_THROW(console.MoveCursor(25, 1), FatalError);
  EXPECT_THROW(console.MoveCursor(1, 81), FatalError);
  EXPECT_THROW(console.SetForeground(16), FatalError);
}

TEST_F(ConsoleTest, BreakPrintsBreakAndTheCommonEnding) {
  terminal.set_interactive(true);
  console.PrintText("abc");
  console.ReportBreak();
  EXPECT_EQ(RowText(console.screen(), 1), "abc*Break*");
  EXPECT_EQ(RowText(console.screen(), 2), "Hit any key to return to system");
}

// The cursor stands after "abc" on row 1, so the report has to start on a fresh row. The error's
// second argument appears as the address.
TEST_F(ConsoleTest, FatalReportNamesTheModuleAndStep) {
  console.PrintText("abc");
  console.ReportFatal(FatalError("Disk full", "WriteFileLine RUNIT.BAT"));
  EXPECT_EQ(RowText(console.screen(), 2),
            "Disk full in module KELDOMAR at address WriteFileLine RUNIT.BAT");
  // Not interactive: no wait for a key.
  EXPECT_EQ(RowText(console.screen(), 3), "");
}

TEST_F(ConsoleTest, OneWritePerWait) {
  for (int row = 1; row <= 20; ++row) {
    console.MoveCursor(row, 2);
    console.PrintLine("row");
  }
  // Counted after the printing, so that the difference is what WaitKey itself sends. It must send
  // the pending screen in one write before it looks for a key, even though the input has already
  // ended.
  const int before = terminal.writes();
  EXPECT_THROW(console.WaitKey(), ProgramEnd);
  EXPECT_EQ(terminal.writes(), before + 1);
}

}  // namespace
}  // namespace keldomar
