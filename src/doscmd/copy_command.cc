/*
 * Checks the arguments, finds the source, settles the destination and rules out a copy onto itself
 * before dosfs::ReplaceWithCopy does the work. A check that fails reports through Fail, which
 * gives the exit status 1, so nothing has been written by then. Errors thrown by the copy become
 * messages that name the argument, not the resolved path.
 */
#include "doscmd/copy_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "doscmd/command_line.h"
#include "doscmd/dos_path.h"
#include "doscmd/messages.h"
#include "doscmd/output.h"
#include "dosfs/find_name.h"
#include "dosfs/replace_file.h"

namespace doscmd {
namespace {

namespace fs = std::filesystem;

// Switches of DOS `copy` that change nothing here: it never asks before replacing, always
// copies bytes as they are and always reads back what the file system stored.
bool IgnoredSwitch(const std::string& arg) {
  for (const char* known : {"/Y", "/-Y", "/V", "/B", "/A"}) {
    if (IsCommand(arg, known)) return true;
  }
  return false;
}

int Fail(std::string_view message) {
  SayLine(message);
  SayLine(kNoFilesCopied);
  return 1;
}

// Follows symbolic links, so a link counts as what it points to. Any failure gives nothing, not
// just a missing file.
std::optional<struct stat> StatOf(const fs::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// These names must match the step texts the error carries: a step not listed here is put down to
// the destination.
bool IsSourceStep(const dosfs::FileError& error) {
  return error.step() == "open source" || error.step() == "read";
}

std::string ErrorMessage(const dosfs::FileError& error, const std::string& source,
                         const std::string& destination) {
  const int code = error.code().value();
  const std::string& name = IsSourceStep(error) ? source : destination;
  // Tested before source and destination part ways, as both share this message and differ only in
  // the name.
  if (code == EACCES || code == EPERM || code == EROFS) return std::string(kAccessDenied) + name;
  if (IsSourceStep(error)) {
    if (code == ENOENT) return std::string(kFileNotFound) + " - " + name;
    return std::string(kCannotRead) + name + " - " + std::strerror(code);
  }
  if (code == ENOSPC || code == EDQUOT) return std::string(kInsufficientDiskSpace) + name;
  return std::string(kCannotWrite) + name + " - " + std::strerror(code);
}

}  // namespace

int RunCopy(const std::vector<std::string>& args) {
  std::vector<std::string> names;
  for (const std::string& arg : args) {
    if (arg.starts_with('/')) {
      if (!IgnoredSwitch(arg)) return Fail(std::string(kInvalidSwitch) + arg);
    } else {
      names.push_back(arg);
    }
  }
  if (names.empty()) return Fail(kRequiredParameterMissing);
  if (names.size() > 2) return Fail(kTooManyParameters);
  const std::string& source_arg = names[0];
  const std::string destination_arg = names.size() == 2 ? names[1] : ".";

  const fs::path source = dosfs::ResolveName(HostPath(source_arg));
  const std::optional<struct stat> source_stat = StatOf(source);
  if (!source_stat || S_ISDIR(source_stat->st_mode)) {
    return Fail(std::string(kFileNotFound) + " - " + source_arg);
  }
  fs::path destination = dosfs::ResolveName(HostPath(destination_arg));
  // A file copied into a directory keeps the name the source was resolved to, not the one typed.
  // The joined path is resolved again because an entry of that name may already exist there in
  // another case.
  if (auto st = StatOf(destination); st && S_ISDIR(st->st_mode)) {
    destination = dosfs::ResolveName(destination / source.filename());
  }
  // Device and inode identify the file itself, so the same file reached by another path or through
  // a hard link is caught too. A destination that does not exist yet cannot match.
  if (auto st = StatOf(destination);
      st && st->st_dev == source_stat->st_dev && st->st_ino == source_stat->st_ino) {
    return Fail(kCopiedOntoItself);
  }
  try {
    dosfs::ReplaceWithCopy(source, destination);
  } catch (const dosfs::FileError& error) {
    return Fail(ErrorMessage(error, source_arg, destination_arg));
  }
  SayLine(kFilesCopied);
  return 0;
}

}  // namespace doscmd
