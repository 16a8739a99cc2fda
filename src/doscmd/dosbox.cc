/*
 * Builds the arguments, messages and file locations for a DOSBox run and interprets the text that
 * DOSBox leaves behind. The functions work from their arguments alone: the caller supplies
 * environment values, version text and log text, and nothing here starts a process or opens a
 * file. RunDosProgram checks for a display first, then picks the log folder and the settings file
 * and builds the arguments. After the run it searches the log for an error and shows its last
 * lines.
 */
#include "doscmd/dosbox.h"

namespace doscmd {
namespace {

constexpr std::string_view kVersionPrefix = "DOSBox version ";
constexpr std::string_view kUserConfigFolder = ".dosbox";

// DOSBox's shell reads these as start-up commands. The old C: goes first: a player whose
// own start-up commands mount a C: would otherwise keep it, and the game would not be found.
constexpr std::string_view kUnmountCommand = "mount -u c";
constexpr std::string_view kMountCommand = "mount c .";
constexpr std::string_view kDriveCommand = "c:";
constexpr std::string_view kExitCommand = "exit";

// What DOSBox writes before the message of an error that ends it.
constexpr std::string_view kDosBoxErrorMark = "Exit to error:";
constexpr std::string_view kStateFolderInHome = ".local/state";
constexpr std::string_view kOwnStateFolder = "keldomar";

// A comma or space ends the version, so "0.74-3, ..." is read as "0.74-3".
bool IsVersionChar(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
         ch == '.' || ch == '-' || ch == '_';
}

}  // namespace

std::string DosBoxMissingMessage(std::string_view program) {
  return std::string(program) +
         " is a DOS program: install DOSBox (Debian package dosbox) to run it";
}

std::string TailTooLongMessage(std::string_view program, std::string_view dos_tail) {
  return "Command line too long for " + std::string(program) + ": " +
         std::to_string(dos_tail.size()) + " characters after the name, DOS takes at most " +
         std::to_string(kMaxDosTail) + "; nothing was run";
}

std::string NotDosTextMessage(std::string_view program) {
  return "Command line for " + std::string(program) +
         " holds characters that DOS cannot take; nothing was run";
}

// A tail of " 100%" becomes " 100%%", which the shell's expansion turns back into one percent
// sign.
std::string DosShellText(std::string_view text) {
  std::string escaped;
  for (char ch : text) {
    if (ch == '%') escaped += '%';
    escaped += ch;
  }
  return escaped;
}

// Each command follows its own "-c", and their order matters: the drive must be mounted and
// current before the program starts, and the exit must come last.
std::vector<std::string> DosBoxArguments(std::string_view program, std::string_view tail,
                                         const std::optional<std::string>& config_file) {
  std::vector<std::string> args;
  if (config_file) args = {"-conf", *config_file};
  for (std::string_view command : {kUnmountCommand, kMountCommand, kDriveCommand}) {
    args.push_back("-c");
    args.emplace_back(command);
  }
  args.push_back("-c");
  // No space is added: the tail is kept as typed after the word and brings its own separator. The
  // program name goes in without doubling.
  args.push_back(std::string(program) + DosShellText(tail));
  args.push_back("-c");
  args.emplace_back(kExitCommand);
  return args;
}

// With home "/home/u" and "DOSBox version 0.74-3, ..." the result is
// "/home/u/.dosbox/dosbox-0.74-3.conf". The prefix may stand anywhere in the text.
std::optional<std::filesystem::path> PlayerConfigFile(const std::filesystem::path& home,
                                                      std::string_view version_text) {
  const std::size_t at = version_text.find(kVersionPrefix);
  if (home.empty() || at == std::string_view::npos) return std::nullopt;
  version_text.remove_prefix(at + kVersionPrefix.size());
  std::size_t end = 0;
  while (end < version_text.size() && IsVersionChar(version_text[end])) ++end;
  if (end == 0) return std::nullopt;
  return home / kUserConfigFolder /
         ("dosbox-" + std::string(version_text.substr(0, end)) + ".conf");
}

bool CanOpenWindow(std::string_view display, std::string_view wayland_display,
                   std::string_view sdl_video_driver) {
#if defined(__APPLE__)
  // DOSBox draws through the system's own windows there, display or not.
  return true;
#else
  return !display.empty() || !wayland_display.empty() || !sdl_video_driver.empty();
#endif
}

std::string NoDisplayMessage(std::string_view program) {
  return std::string(program) +
         " is a DOS game and needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set); "
         "nothing was run";
}

// Both values must be absolute, so a relative or empty home also gives nothing, and the caller
// then has no log folder.
std::optional<std::filesystem::path> DosBoxLogFolder(std::string_view xdg_state_home,
                                                     std::string_view home) {
  if (xdg_state_home.starts_with('/')) {
    return std::filesystem::path(std::string(xdg_state_home)) / kOwnStateFolder;
  }
  if (!home.starts_with('/')) return std::nullopt;
  return std::filesystem::path(std::string(home)) / kStateFolderInHome / kOwnStateFolder;
}

bool DosBoxReportedError(std::string_view log) {
  return log.find(kDosBoxErrorMark) != std::string_view::npos;
}

// Works backwards from the end, so the cost depends on the lines wanted. For "a\nb\r\nc\n" and a
// count of 2, it takes "c", then puts "b" in front of it.
std::vector<std::string> LastLines(std::string_view text, std::size_t count) {
  // Without this, the final line end would count as an empty last line and use up one of the
  // places.
  if (text.ends_with('\n')) text.remove_suffix(1);
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < count) {
    const std::size_t start = text.rfind('\n');
    std::string_view line = start == std::string_view::npos ? text : text.substr(start + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace(lines.begin(), line);
    text = start == std::string_view::npos ? std::string_view() : text.substr(0, start);
  }
  return lines;
}

std::string DosBoxFailedMessage(const std::filesystem::path& log) {
  if (log.empty()) return "DOSBox failed";
  return "DOSBox failed; the end of its log (" + log.string() + "):";
}

}  // namespace doscmd
