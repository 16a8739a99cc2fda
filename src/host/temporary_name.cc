/*
 * Builds the name from the target's file name and a number mixed from clock, process id and
 * attempt.
 */
#include "host/temporary_name.h"

#include <chrono>
#include <string>

#include "host/process_id.h"

namespace host {

std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned attempt) {
  const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
  const unsigned long tag = static_cast<unsigned long>(tick) ^
                            (static_cast<unsigned long>(CurrentProcessId()) << 16) ^ attempt;
  // A tag of 1234567 turns `maps/a.map` into `maps/.a.map.234567.tmp`.
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::to_string(tag % 1000000) + ".tmp");
}

}  // namespace host
