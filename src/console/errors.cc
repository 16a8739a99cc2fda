/*
 * Joins message and step into one report line.
 */
#include "console/errors.h"

#include <string_view>

namespace keldomar {
namespace {

// The outer spaces separate the joined parts.
constexpr std::string_view kReportModule = " in module KELDOMAR at address ";

}  // namespace

std::string FatalError::Report() const {
  return message_ + std::string(kReportModule) + step_;
}

}  // namespace keldomar
