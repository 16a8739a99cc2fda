// doscmd: the DOS-style command interpreter that the launcher runs its command lines with
// where the system has none.

#include <exception>
#include <string>
#include <vector>

#include "doscmd/command_line.h"
#include "doscmd/interpreter.h"
#include "doscmd/messages.h"
#include "doscmd/output.h"
#include "doscmd/program_lookup.h"
#include "doscmd/usage.h"

namespace {

constexpr std::string_view kRunSwitch = "/C";

// The line of `doscmd /C LINE`: the words after the switch joined by single spaces (a
// line glued to the switch, `/Cdir`, counts as well).
std::string LineAfterSwitch(const std::vector<std::string>& args) {
  std::string line = args[0].substr(kRunSwitch.size());
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!line.empty()) line += ' ';
    line += args[i];
  }
  return line;
}

int Run(const std::vector<std::string>& args) {
  doscmd::Interpreter interpreter;
  if (args.empty()) return interpreter.RunInteractive();
  const std::string& first = args[0];
  if (const doscmd::SelfRequest request = doscmd::ReadSelfRequest(first);
      request != doscmd::SelfRequest::kNone) {
    doscmd::Say(doscmd::SelfText(request));
    return 0;
  }
  if (doscmd::IsCommand(std::string_view(first).substr(0, kRunSwitch.size()), kRunSwitch)) {
    return interpreter.RunLine(LineAfterSwitch(args));
  }
  if (first.starts_with('/')) {
    doscmd::SayLine(std::string(doscmd::kInvalidSwitch) + first);
    return 1;
  }
  const std::filesystem::path path(first);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const auto batch = doscmd::FindBatchFileIn(folder, path.filename().string());
  if (!batch) {
    doscmd::SayLine(doscmd::kBadCommand);
    return 1;
  }
  return interpreter.RunBatchFile(*batch);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    doscmd::SayLine(std::string("doscmd: ") + error.what());
    return 1;
  }
}
