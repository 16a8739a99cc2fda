#pragma once
// The little that doscmd asks of the terminal: one key without echo, and its height.

#include <optional>
#include <string>
#include <string_view>

namespace doscmd {

// Rows of a screen page; the DOS height when the terminal does not say.
inline constexpr int kDefaultRows = 25;

// Shows `prompt`, then waits for one key on standard input without echoing it. From a
// terminal: one key press, read in non-canonical mode that is left again at once; echo is
// off before the prompt shows, so a key typed the moment it appears is not echoed. From a
// pipe or file: one byte. At end of input it returns at once. Gives the key's bytes
// (Ctrl-C is "\x03"); none at end of input or when a signal ended the wait.
std::string WaitForKey(std::string_view prompt);

// One line typed at the prompt, without its line end; nothing at end of input. Reads
// byte by byte, so that what follows stays for the programs that the line starts.
std::optional<std::string> ReadInputLine();

// The rows of the terminal on standard output (kDefaultRows when it does not tell), or
// nothing when standard output is not a terminal.
std::optional<int> TerminalRows();

}  // namespace doscmd
