#pragma once
// doscmd's own help: `--help` in a Unix shell's manner, `/?` in DOS's, and `--version`.

#include <string>
#include <string_view>

namespace doscmd {

enum class SelfRequest { kNone, kHelp, kDosHelp, kVersion };

// What the first argument asks of doscmd itself: "--help" or "-h", "/?", "--version";
// kNone for anything else (a switch, a batch file).
SelfRequest ReadSelfRequest(std::string_view first);

// The text for the request, ending in a line end ("" for kNone).
std::string SelfText(SelfRequest request);

}  // namespace doscmd
