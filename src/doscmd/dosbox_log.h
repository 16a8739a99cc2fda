#pragma once
// DOSBox's own output (its banner, its settings notes, sound driver errors) kept off the
// DOS screen in a log file, and read back when DOSBox fails.

#include <filesystem>
#include <optional>
#include <string>

#include "host/unique_fd.h"

namespace doscmd {

class DosBoxLog {
 public:
  // The log `name` in `folder`, emptied for this run; the folder and any missing parents
  // are made for the user alone. When there is no folder or it cannot be made, DOSBox's
  // output is dropped instead (the null device) and path() is empty.
  DosBoxLog(const std::optional<std::filesystem::path>& folder, std::string_view name);

  // Where DOSBox writes; -1 only when not even the null device opened.
  int fd() const { return fd_.get(); }
  const std::filesystem::path& path() const { return path_; }
  // The end of what DOSBox wrote so far (at most the last few kilobytes).
  std::string Text() const;

 private:
  host::UniqueFd fd_;
  std::filesystem::path path_;
};

}  // namespace doscmd
