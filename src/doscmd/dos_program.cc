#include "doscmd/dos_program.h"

namespace doscmd {

std::optional<int> RunDosProgram(const std::string& /*word*/, const std::string& /*tail*/) {
  return std::nullopt;
}

}  // namespace doscmd
