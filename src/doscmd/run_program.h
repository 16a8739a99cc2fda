#pragma once
// Starting an external program and waiting for it. While it runs, Ctrl-C is the
// program's: the interpreter ignores it, and the program starts with every signal at its
// default disposition and none blocked.

#include <filesystem>
#include <string>
#include <vector>

namespace doscmd {

struct ProgramRun {
  enum class Result {
    kRan,          // the program ran; `status` is its exit code
    kNotNative,    // the file is no program this system can start (a DOS .EXE, say)
    kCannotStart,  // it could not be started; `error` is the errno
  };
  Result result = Result::kRan;
  int status = 0;
  int error = 0;
};

// Runs `program` with `args` after its name and waits for it to end. With `output_fd`,
// the program's standard output and error go there instead of the interpreter's.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      int output_fd = -1);

// The exit code a wait status stands for: the program's own, or 128 plus the signal
// that ended it.
int ExitCodeFromWaitStatus(int status);

}  // namespace doscmd
