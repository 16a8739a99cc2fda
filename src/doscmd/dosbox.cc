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

std::string DosShellText(std::string_view text) {
  std::string escaped;
  for (char ch : text) {
    if (ch == '%') escaped += '%';
    escaped += ch;
  }
  return escaped;
}

std::vector<std::string> DosBoxArguments(std::string_view program, std::string_view tail,
                                         const std::optional<std::string>& config_file) {
  std::vector<std::string> args;
  if (config_file) args = {"-conf", *config_file};
  for (std::string_view command : {kUnmountCommand, kMountCommand, kDriveCommand}) {
    args.push_back("-c");
    args.emplace_back(command);
  }
  args.push_back("-c");
  args.push_back(std::string(program) + DosShellText(tail));
  args.push_back("-c");
  args.emplace_back(kExitCommand);
  return args;
}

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

}  // namespace doscmd
