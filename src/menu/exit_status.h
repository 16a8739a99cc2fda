#pragma once
// The launcher's exit statuses, so that a script that starts it can tell a failure from an
// ending the player chose.

namespace keldomar {

// The player ended it: exit answered "y", Ctrl-Break, end of input, SIGTERM or SIGHUP.
inline constexpr int kExitChosen = 0;
// A fatal error was reported.
inline constexpr int kExitFatal = 1;
// It refused to start: a terminal that cannot show the DOS screen.
inline constexpr int kExitRefused = 2;

}  // namespace keldomar
