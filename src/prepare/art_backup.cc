#include "prepare/art_backup.h"

#include <optional>
#include <string>
#include <string_view>

#include "launch/command_lines.h"
#include "prepare/backup_commands.h"

namespace keldomar {
namespace {

constexpr int kTextColour = 7;
constexpr std::string_view kWarningFirst =
    "It is important that you back up your art files because";
constexpr std::string_view kWarningSecond = "This patch overwrites some of them";
constexpr std::string_view kContinuePrompt = "Do you want to continue";
constexpr std::string_view kAnnouncement =
    "Backing up tiles000.art, tiles006.art, and tiles009.art";
constexpr std::string_view kClosingLine = "Backup filenames have BAK extensions";
constexpr std::string_view kKeptHolds = " holds the patch's art: the existing backup ";
constexpr std::string_view kKeptWas = " was kept";

// True when copying would replace the game's own art in the backup with the patch's: the
// art file holds what the patch put there and the backup holds something else.
bool BackupWouldBeLost(Console& console, std::size_t line) {
  const CopyNames patch = NamesOfCopy(PatchArtCommands[line]);
  const CopyNames backup = NamesOfCopy(BackupArtCommands[line]);
  // The backup is read only when the art is the patch's, which it seldom is.
  const std::optional<bool> art_is_patched = console.SameFileContent(backup.source, patch.source);
  if (!art_is_patched || !*art_is_patched) return false;
  const std::optional<bool> backup_is_same = console.SameFileContent(backup.source, backup.target);
  return backup_is_same && !*backup_is_same;
}

std::string KeptBackupLine(std::size_t line) {
  const CopyNames backup = NamesOfCopy(BackupArtCommands[line]);
  std::string text(backup.source);
  text += kKeptHolds;
  text += backup.target;
  text += kKeptWas;
  return text;
}

}  // namespace

void BackupArt(Console& console) {
  console.ClearScreen();
  console.SetForeground(kTextColour);
  console.PrintLine(kWarningFirst);
  console.PrintLine(kWarningSecond);
  const std::string answer = console.PromptLine(kContinuePrompt);
  if (answer == "n" || answer == "N") return;
  console.PrintLine(kAnnouncement);
  for (std::size_t line = 0; line < BackupArtCommands.size(); ++line) {
    if (BackupWouldBeLost(console, line)) {
      console.PrintLine(KeptBackupLine(line));
    } else {
      console.RunCommand(BackupArtCommands[line]);
    }
  }
  console.PrintLine(kClosingLine);
  console.RunCommand(PauseCommand);
}

}  // namespace keldomar
