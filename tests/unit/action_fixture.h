#pragma once
// What the action tests share: a real console on the fake terminal and the recording
// runner, and a temporary game folder that the test works in.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "support/fake_terminal.h"

namespace keldomar::tests {

using Lines = std::vector<std::string>;

struct ActionFixture : ::testing::Test {
  FakeTerminal terminal;
  RecordingRunner runner;
  Console console{terminal, runner};

  // Types `keys`, then runs the action, which must return (not end the program).
  template <typename Action>
  void Run(Action action, const std::string& keys) {
    terminal.Type(keys);
    try {
      action(console);
    } catch (const ProgramEnd&) {
      ADD_FAILURE() << "the action asked for more input than " << ::testing::PrintToString(keys);
    }
  }
};

// A fresh folder that is the current directory for the test's lifetime.
class TempFolder {
 public:
  TempFolder() : old_(std::filesystem::current_path()) {
    std::string name = (std::filesystem::temp_directory_path() / "keldomar-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in the current folder, sorted.
inline std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace keldomar::tests
