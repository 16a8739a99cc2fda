// `/?` on a built-in command shows its help, in DOS's layout, and does nothing else.

#include <gtest/gtest.h>

#include "doscmd/doscmd_run.h"

namespace doscmd::tests {
namespace {

TEST(BuiltinHelpTest, SlashQuestionShowsTheHelpAndRunsNothing) {
  const struct {
    std::string line;
    std::string first_line;
    std::string syntax;
  } cases[] = {
      {"copy /?", "Copies a file to another location.", "COPY source [destination]"},
      {"COPY a.txt b.txt /?", "Copies a file to another location.", "COPY source"},
      {"dir /?", "Displays a list of files and subdirectories in a directory.",
       "DIR [path][filename] [/P] [/W]"},
      {"DIR/W/?", "Displays a list of files and subdirectories in a directory.", "/W"},
      {"pause /?", "Suspends processing of a batch program and displays the message:",
       "Press any key to continue . . .\n\nPAUSE\n"},
      {"echo /?", "Displays messages, or turns command-echoing on or off.", "ECHO [ON | OFF]"},
      {"Echo/?", "Displays messages, or turns command-echoing on or off.", "ECHO [message]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TempFolder folder;
    WriteFile(folder.path() / "a.txt", "text\n");
    // No input at all: a pause that really waited would end on the end of input, so the
    // help must not print the prompt on its own line at the end either.
    const DoscmdRun run = RunDoscmd(folder.path(), {"/C", c.line});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.rfind(c.first_line + "\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.syntax), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("file(s) copied"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("bytes free"), std::string::npos) << run.output;
    EXPECT_EQ(FolderContent(folder.path()).size(), 1u) << "nothing was copied";
  }
}

TEST(BuiltinHelpTest, OnlyAWholeSlashQuestionAsksForHelp) {
  TempFolder folder;
  const DoscmdRun run = RunDoscmd(folder.path(), {"/C", "echo what/?"});
  EXPECT_EQ(run.output, "what/?\n");
}

}  // namespace
}  // namespace doscmd::tests
