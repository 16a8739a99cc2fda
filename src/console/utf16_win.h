#pragma once
// Text for the Windows API, which takes UTF-16.

#include <string>
#include <string_view>

namespace keldomar {

// The UTF-8 text as UTF-16; empty when it is not valid UTF-8.
std::wstring Utf16(std::string_view utf8);

}  // namespace keldomar
