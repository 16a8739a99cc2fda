/*
 * Sets up a temporary game folder from the fixtures and reads back what the recording programs
 * logged. The log paths travel to those programs in the environment of the terminal options, and
 * the same paths are read here. The object must therefore outlive any session started from its
 * options.
 */
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gtest/gtest.h"
#include "support/game_folder.h"

namespace keldomar::tests {
namespace {

namespace fs = std::filesystem;

// A log that does not exist yet gives an empty list, the same as one with nothing in it.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

GameFolder::GameFolder()
    : game_((root_.path() / "game").string()),
      game_log_((root_.path() / "game_runs.log").string()),
      command_log_((root_.path() / "command_lines.log").string()) {
  std::error_code error;
  fs::copy(fs::path(FIXTURES_DIR) / "game", game_, fs::copy_options::recursive, error);
  // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed copy is recorded and
  // construction goes on.
  EXPECT_FALSE(error) << "copying the fixture game folder: " << error.message();
  fs::copy_file(fs::path(FIXTURES_DIR) / "bin" / "duke3d_recorder", fs::path(game_) / "duke3d",
                error);
  EXPECT_FALSE(error) << "installing the recording game: " << error.message();
}

GameFolder::~GameFolder() = default;

std::string GameFolder::PathOf(std::string_view name) const {
  return game_ + "/" + std::string(name);
}

std::optional<std::string> GameFolder::Read(std::string_view name) const {
  return ReadFile(PathOf(name));
}

void GameFolder::Write(std::string_view name, std::string_view content) const {
  WriteFile(PathOf(name), std::string(content));
}

std::vector<std::string> GameFolder::GameRuns() const {
  return Lines(game_log_);
}

std::vector<std::string> GameFolder::CommandLines() const {
  return Lines(command_log_);
}

PtyOptions GameFolder::KeldomarOptions() const {
  PtyOptions options = KeldomarOptionsWithoutComspec();
  // COMSPEC now stands in both unset_env and set_env, so this value counts only if the session
  // lets set_env win.
  options.set_env.emplace_back("COMSPEC", std::string(FIXTURES_DIR) + "/bin/comspec_recorder");
  return options;
}

PtyOptions GameFolder::KeldomarOptionsWithoutComspec() const {
  PtyOptions options;
  options.argv = {KELDOMAR_BIN};
  options.cwd = game_;
  options.unset_env = {"COMSPEC"};
  options.set_env = {{"TERM", "xterm-256color"},
                     {"DOSCMD_BIN", DOSCMD_BIN},
                     {"KELDOMAR_TEST_LOG", game_log_},
                     {"KELDOMAR_COMSPEC_LOG", command_log_}};
  return options;
}

}  // namespace keldomar::tests
