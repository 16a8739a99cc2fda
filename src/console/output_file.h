#pragma once
// File number 1 of the console: a text file written line by line, replaced safely.

#include <optional>
#include <string>
#include <string_view>

#include "dosfs/replace_file.h"

namespace keldomar {

// The message the player sees for a failed file operation (an errno value).
std::string FileErrorMessage(int error);

class OutputFile {
 public:
  // Throws FatalError with the DOS message when the file cannot be opened.
  explicit OutputFile(std::string_view name);
  // Writes the bytes, then CR LF.
  void WriteLine(std::string_view text);
  // Writes out what is held and puts the new file in place of the old one.
  void Close();

 private:
  [[noreturn]] void Fail(const dosfs::FileError& error, std::string_view operation);
  std::string name_;
  std::optional<dosfs::ReplacementFile> file_;
};

}  // namespace keldomar
