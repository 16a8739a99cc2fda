#pragma once
// Running a DOS program in DOSBox. The pure part: the arguments, the checks on the command
// tail and the place of the player's own DOSBox settings. The part that starts DOSBox is
// platform code.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dosfs/command_tail.h"

namespace doscmd {

using dosfs::kMaxDosTail;

// The player's message when DOSBox is not installed.
std::string DosBoxMissingMessage(std::string_view program);

// The player's message when `dos_tail` (code page 437 bytes, one per DOS character) is
// longer than DOS takes.
std::string TailTooLongMessage(std::string_view program, std::string_view dos_tail);

// The player's message when the tail holds a character that DOS text cannot.
std::string NotDosTextMessage(std::string_view program);

// `text` as a line of DOSBox's shell that reaches the program unchanged: `%` doubled,
// since that shell expands variables in its start-up commands.
std::string DosShellText(std::string_view text);

// The arguments after DOSBox's own name: the current folder as drive C:, `program` started
// there with `tail` (code page 437 bytes, which DOSBox's shell hands the program as they
// are), and DOSBox closed when it ends. `config_file`, when given, is the only settings
// file DOSBox reads; without it DOSBox finds the player's own settings itself.
std::vector<std::string> DosBoxArguments(std::string_view program, std::string_view tail,
                                         const std::optional<std::string>& config_file);

// The settings file DOSBox reads, and writes anew when it is missing, for the player
// whose home folder is `home`, from the first line of `dosbox -version`
// ("DOSBox version 0.74-3, ..."). Nothing when the version cannot be read from it.
std::optional<std::filesystem::path> PlayerConfigFile(const std::filesystem::path& home,
                                                      std::string_view version_text);

// Whether DOSBox can open its window. Where programs draw through X11 or Wayland, that
// takes a display (DISPLAY or WAYLAND_DISPLAY), unless the player chose SDL's video
// driver (SDL_VIDEODRIVER): without one DOSBox draws in the terminal instead. Empty
// values count as unset.
bool CanOpenWindow(std::string_view display, std::string_view wayland_display,
                   std::string_view sdl_video_driver);

// The player's message when DOSBox could not open its window.
std::string NoDisplayMessage(std::string_view program);

// The folder of the log that DOSBox's own output goes to: `keldomar` in the user's state
// folder ($XDG_STATE_HOME, else ~/.local/state; a relative XDG_STATE_HOME counts as
// unset). Nothing without either.
std::optional<std::filesystem::path> DosBoxLogFolder(std::string_view xdg_state_home,
                                                     std::string_view home);

// The log's name in that folder.
inline constexpr std::string_view kDosBoxLogName = "dosbox.log";

// True when DOSBox's log says that it ended on an error of its own: it then ends with
// status 0 all the same.
bool DosBoxReportedError(std::string_view log);

// The last `count` lines of `text`, without their line ends.
std::vector<std::string> LastLines(std::string_view text, std::size_t count);

// The line that stands before the last lines of DOSBox's log when it failed (`log` is
// empty when there was none).
std::string DosBoxFailedMessage(const std::filesystem::path& log);

// The settings file that DOSBox looks for in its current folder before the player's own.
inline constexpr std::string_view kLocalConfigName = "dosbox.conf";

// DOSBox on `search_path` (a PATH value), if any.
std::optional<std::filesystem::path> FindDosBox(std::string_view search_path);

// What `dosbox -version` writes to standard output; empty when it cannot be run.
std::string DosBoxVersionText(const std::filesystem::path& dosbox);

// The file to give DOSBox as its only settings so that it reads and writes none of its
// own (an empty one).
std::string EmptyConfigFile();

}  // namespace doscmd
