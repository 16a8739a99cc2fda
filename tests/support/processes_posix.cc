/*
 * Walks the numbered entries of /proc and reads small files below them, so that tests can pick out
 * processes by state, name or session. A process can end between any two steps, so the readers
 * answer with an empty string or 0 instead of failing the test.
 */
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gtest/gtest.h"
#include "support/processes.h"

namespace keldomar::tests {

std::vector<pid_t> ProcessesWhere(const std::function<bool(pid_t)>& wanted) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) {
    ADD_FAILURE() << "opendir /proc: " << std::strerror(errno);
    return found;
  }
  while (const dirent* entry = readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    if (wanted(pid)) found.push_back(pid);
  }
  closedir(proc);
  return found;
}

std::string ReadProcFile(const std::string& path) {
  // Plain reads: a stream would take a process that goes while its file is read for an
  // error.
  std::string content;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return content;
  char buffer[1024];
  // A failed read ends the loop just as the end of the file does, and whatever arrived before it
  // is returned.
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    content.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return content;
}

char ProcessState(pid_t pid) {
  const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
  // After the name, which may itself hold parentheses and spaces.
  const std::size_t name_end = stat.rfind(')');
  // In "42 (a) b) S 1" the last ')' is at index 8 and the state two further on, at 10.
  return name_end == std::string::npos || name_end + 2 >= stat.size() ? 0 : stat[name_end + 2];
}

std::string CommandName(pid_t pid) {
  std::string name = ReadProcFile("/proc/" + std::to_string(pid) + "/comm");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

}  // namespace keldomar::tests
