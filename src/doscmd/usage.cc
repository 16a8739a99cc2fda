/*
 * Recognises an argument that asks doscmd about itself and supplies the text to answer it.
 * ReadSelfRequest maps the argument to a SelfRequest and SelfText maps that to a string; main.cc
 * calls them in this order, before it looks at any other switch, and prints the result with Say.
 * Nothing is kept between the two calls.
 */
#include "doscmd/usage.h"

#include "version.h"

namespace doscmd {
namespace {

// Say adds no line end, so every line of the text brings its own, the last one included. The text
// states switches, exit codes and lookup order that other sources carry out, so a change there has
// to be repeated here.
constexpr std::string_view kHelp =
    "Usage: doscmd /C LINE     run one command line, then end\n"
    "       doscmd FILE[.BAT]  run a batch file, then end\n"
    "       doscmd             run typed lines until EXIT or the end of input\n"
    "       doscmd --help | --version\n"
    "\n"
    "A small DOS-style command interpreter: the one keldomar runs its command\n"
    "lines with where the system has none (keldomar finds it beside itself,\n"
    "else on PATH). It knows COPY, DIR [/W] [/P], PAUSE, ECHO, REM, EXIT and @\n"
    "in batch files, and runs batch files (.BAT may be left out) and programs\n"
    "from the current folder, then PATH; a DOS program (DUKE3D.EXE) runs in\n"
    "DOSBox. Names are matched without regard to case; there is no redirection,\n"
    "pipe or % expansion. Type a command followed by /? for help on it.\n"
    "\n"
    "Environment:\n"
    "  PATH   where programs and DOSBox are looked for after the current folder\n"
    "  LINES  the rows of a page of DIR /P\n"
    "  DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER  a DOS game needs one of them\n"
    "  XDG_STATE_HOME, HOME  DOSBox's log (keldomar/ in the state folder) and\n"
    "         the player's own DOSBox settings, used unchanged\n"
    "\n"
    "Exit status: that of the last command: a program's own; 0 when a built-in\n"
    "command did its work; 1 when it failed or no such command was found.\n"
    "\n"
    "See doscmd(1) and keldomar(1).\n";

constexpr std::string_view kDosHelp =
    "Starts the doscmd command interpreter.\n"
    "\n"
    "DOSCMD [/C command | batchfile]\n"
    "\n"
    "  /C command  Carries out the command specified by command, then stops.\n"
    "  batchfile   Carries out the batch file (.BAT may be left out), then stops.\n"
    "\n"
    "Without either, it reads commands at a prompt until EXIT.\n";

}  // namespace

// Matches the whole argument exactly, case included, so `--HELP` gives kNone. `/?` has to be
// caught here, because main.cc would otherwise reject it as an invalid switch for its leading
// slash.
SelfRequest ReadSelfRequest(std::string_view first) {
  if (first == "--help" || first == "-h") return SelfRequest::kHelp;
  if (first == "/?") return SelfRequest::kDosHelp;
  if (first == "--version") return SelfRequest::kVersion;
  return SelfRequest::kNone;
}

// Returns a string of its own because the version line is put together at the call, unlike the two
// fixed help texts.
std::string SelfText(SelfRequest request) {
  switch (request) {
    case SelfRequest::kHelp:
      return std::string(kHelp);
    case SelfRequest::kDosHelp:
      return std::string(kDosHelp);
    case SelfRequest::kVersion:
      return "doscmd " + std::string(keldomar::kVersion) + "\n";
    // Named rather than covered by a default label, so that compilers can warn when a new request
    // has no case here.
    case SelfRequest::kNone:
      break;
  }
  return "";
}

}  // namespace doscmd
