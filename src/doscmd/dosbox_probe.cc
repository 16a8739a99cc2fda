/*
 * Finds DOSBox on the search path and asks it for its version. The version text comes through a
 * pipe: the child writes to one end as its standard output while this process reads the other,
 * then waits for the child. A failure to make the pipe, start the child or wait for it gives an
 * empty text.
 */
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "doscmd/dosbox.h"
#include "doscmd/program_lookup.h"
#include "host/search_path_posix.h"
#include "host/spawn_posix.h"
#include "host/unique_fd.h"

namespace doscmd {
namespace {

constexpr std::string_view kDosBoxName = "dosbox";
constexpr std::string_view kVersionSwitch = "-version";
// More than any version banner; the rest is not read.
constexpr std::size_t kVersionTextLimit = 4096;

// The limit is tested before each read, so the text can pass it by up to 511 bytes.
std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 512> buffer{};
  while (text.size() < kVersionTextLimit) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

std::optional<std::filesystem::path> FindDosBox(std::string_view search_path) {
  for (const std::filesystem::path& folder : host::SplitSearchPath(search_path)) {
    const std::filesystem::path candidate = folder / kDosBoxName;
    if (host::IsProgram(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string DosBoxVersionText(const std::filesystem::path& dosbox) {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) return {};
  host::UniqueFd read_end(ends[0]);
  host::UniqueFd write_end(ends[1]);
  host::SpawnFileActions actions;
  // Both pipe ends close on exec; this copy on standard output is what the child keeps.
  actions.Dup(write_end.get(), STDOUT_FILENO);
  actions.Open(STDERR_FILENO, host::kNullDevice, O_WRONLY);
  actions.Open(STDIN_FILENO, host::kNullDevice, O_RDONLY);
  const host::SpawnAttributes attributes(host::CatchableSignals());
  const std::string program = dosbox.string();
  pid_t pid = 0;
  if (host::Spawn(program, {program, std::string(kVersionSwitch)}, attributes, &actions, pid) !=
      0) {
    return {};
  }
  host::Child child(pid);
  // While this process held a write end, the read would never reach end of file.
  write_end.Close();
  std::string text = ReadAll(read_end.get());
  // Closed before the wait, so a child with more to write gets an error instead of blocking on a
  // full pipe.
  read_end.Close();
  int status = 0;
  if (child.Wait(status) != 0) return {};
  return text;
}

// The null device reads as an empty file and discards writes, so no temporary file is needed.
std::string EmptyConfigFile() {
  return host::kNullDevice;
}

}  // namespace doscmd
