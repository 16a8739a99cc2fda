#pragma once
// Running the real doscmd in a folder of its own, for tests that describe a case as data:
// the files before, the command, the output, the files after.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace doscmd::tests {

using keldomar::tests::FolderContent;
using keldomar::tests::ReadFile;
using keldomar::tests::TempFolder;
using keldomar::tests::WriteFile;

struct DoscmdRun {
  std::string output;  // standard output and standard error, interleaved
  int exit_code = -1;  // 128 + signal when a signal ended it; -1 when it had to be killed
};

struct DoscmdOptions {
  std::optional<std::string> input;  // standard input; nothing: /dev/null
  std::vector<std::pair<std::string, std::string>> set_env;
  std::optional<unsigned> user;  // run as this user and group id (the tests run as root)
};

// Options with standard input `input`.
DoscmdOptions WithInput(std::string input);
// Options with the environment variable `name` set to `value`.
DoscmdOptions WithEnv(std::string name, std::string value);
// Options to run as `user` (user and group id).
DoscmdOptions AsUser(unsigned user);

// Runs doscmd with `args` in `folder` in a process group of its own, and waits for it (at
// most a few seconds: a doscmd still waiting then is killed and the test fails).
DoscmdRun RunDoscmd(const std::filesystem::path& folder, const std::vector<std::string>& args,
                    const DoscmdOptions& options = {});

// Copies the game stand-in that logs its arguments into `folder` as `name`.
void InstallGameRecorder(const std::filesystem::path& folder, const std::string& name);

}  // namespace doscmd::tests
