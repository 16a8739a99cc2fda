#include "doscmd/dos_program.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "doscmd/command_line.h"
#include "doscmd/dosbox.h"
#include "doscmd/dosbox_log.h"
#include "doscmd/messages.h"
#include "doscmd/output.h"
#include "doscmd/run_program.h"
#include "dosfs/find_name.h"
#include "dosfs/name_folding.h"
#include "dosfs/text_codec.h"

namespace doscmd {
namespace {

constexpr std::size_t kMaxBaseName = 8;
// The order in which DOS tries the endings of a bare command word.
constexpr std::array<std::string_view, 2> kDosSuffixes = {".COM", ".EXE"};
constexpr std::string_view kCannotStartDosBox = "Cannot start DOSBox: ";

// Of DOSBox's log, when it failed: enough for its error and what led to it.
constexpr std::size_t kShownLogLines = 10;

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool EndsWith(std::string_view word, std::string_view suffix) {
  return word.size() > suffix.size() &&
         dosfs::SameName(word.substr(word.size() - suffix.size()), suffix);
}

// A base name DOS can hold: one to eight characters, none that separates paths, drives,
// extensions or words.
bool IsDosBaseName(std::string_view base) {
  return !base.empty() && base.size() <= kMaxBaseName &&
         base.find_first_of("./\\:*?\"<>| \t") == std::string_view::npos;
}

// The file `name` in `folder`, as stored, when it is a DOS program.
std::optional<std::string> FindDosFile(const std::filesystem::path& folder,
                                       const std::string& name) {
  const std::optional<std::string> found = dosfs::FindName(folder, name);
  if (!found) return std::nullopt;
  const std::filesystem::path path = folder / *found;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  if (EndsWith(name, ".EXE") && !HasDosExeSignature(path)) return std::nullopt;
  return found;
}

// The file of settings for DOSBox to read: nothing (DOSBox finds the player's own) when
// the player has some, else an empty one, because DOSBox writes a fresh settings file into
// the player's home when it finds none.
std::optional<std::string> ChooseConfigFile(const std::filesystem::path& dosbox) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::string(kLocalConfigName), ec)) return std::nullopt;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    const auto player_file = PlayerConfigFile(home, DosBoxVersionText(dosbox));
    if (player_file && std::filesystem::is_regular_file(*player_file, ec)) return std::nullopt;
  }
  return EmptyConfigFile();
}

}  // namespace

bool HasDosExeSignature(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<char, 2> magic{};
  if (!file.read(magic.data(), magic.size())) return false;
  return (magic[0] == 'M' && magic[1] == 'Z') || (magic[0] == 'Z' && magic[1] == 'M');
}

std::optional<std::string> FindDosProgram(const std::filesystem::path& folder,
                                          std::string_view word) {
  for (std::string_view suffix : kDosSuffixes) {
    if (EndsWith(word, suffix)) {
      if (!IsDosBaseName(word.substr(0, word.size() - suffix.size()))) return std::nullopt;
      return FindDosFile(folder, std::string(word));
    }
  }
  if (!IsDosBaseName(word)) return std::nullopt;
  for (std::string_view suffix : kDosSuffixes) {
    if (auto found = FindDosFile(folder, std::string(word) + std::string(suffix))) return found;
  }
  return std::nullopt;
}

std::optional<int> RunDosProgram(const std::string& word, const std::string& tail) {
  const std::optional<std::string> found = FindDosProgram(".", word);
  if (!found) return std::nullopt;
  const std::string program = dosfs::FoldName(*found);
  // DOSBox's shell would act on these itself, inside the game folder.
  if (UsesRedirection(tail)) {
    SayLine(kNoRedirection);
    return 1;
  }
  // The game reads its tail as DOS text, one byte a character: that is what it gets, and
  // what the limit counts.
  const std::optional<std::string> dos_tail = dosfs::Utf8ToCp437Text(tail);
  if (!dos_tail) {
    SayLine(NotDosTextMessage(program));
    return 1;
  }
  // DOSBox would cut a longer tail without a word; the game would get a different line.
  if (dos_tail->size() > kMaxDosTail) {
    SayLine(TailTooLongMessage(program, *dos_tail));
    return 1;
  }
  const char* search_path = std::getenv("PATH");
  const std::optional<std::filesystem::path> dosbox =
      FindDosBox(search_path != nullptr ? search_path : "");
  if (!dosbox) {
    SayLine(DosBoxMissingMessage(program));
    return 1;
  }
  if (!CanOpenWindow(Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"),
                     Environment("SDL_VIDEODRIVER"))) {
    SayLine(NoDisplayMessage(program));
    return 1;
  }
  const DosBoxLog log(DosBoxLogFolder(Environment("XDG_STATE_HOME"), Environment("HOME")),
                      kDosBoxLogName);
  const ProgramRun run =
      RunProgram(*dosbox, DosBoxArguments(program, *dos_tail, ChooseConfigFile(*dosbox)), log.fd());
  if (run.result != ProgramRun::Result::kRan) {
    SayLine(std::string(kCannotStartDosBox) + std::strerror(run.error != 0 ? run.error : ENOEXEC));
    return 1;
  }
  const std::string text = log.Text();
  if (run.status == 0 && !DosBoxReportedError(text)) return 0;
  SayLine(DosBoxFailedMessage(log.path()));
  SayLines(LastLines(text, kShownLogLines));
  return run.status != 0 ? run.status : 1;
}

}  // namespace doscmd
