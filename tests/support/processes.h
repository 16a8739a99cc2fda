#pragma once
// The machine's processes as /proc shows them, for tests that check what a run left behind.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace keldomar::tests {

// The processes for which `wanted` holds, by their numbers (a test failure when /proc
// cannot be read).
std::vector<pid_t> ProcessesWhere(const std::function<bool(pid_t)>& wanted);

// The whole of a /proc file; empty when the process has gone meanwhile.
std::string ReadProcFile(const std::string& path);

// The state letter of process `pid` ('R', 'S', 'T' while stopped, 'Z' once ended); 0 when
// it has gone.
char ProcessState(pid_t pid);

// The short name of process `pid` ("keldomar"), empty when it has gone.
std::string CommandName(pid_t pid);

}  // namespace keldomar::tests
