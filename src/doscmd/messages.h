/*
 * Holds the interpreter's message strings as inline constants, so that sources including the
 * header share one definition of each. Some are whole messages, while those ending in a space are
 * openings to which the caller adds a name or argument. None carries a line end, so it has to come
 * from the caller or from SayLine.
 */
#pragma once
// The interpreter's fixed texts, in the DOS wording a player knows.

#include <string_view>

namespace doscmd {

inline constexpr std::string_view kBadCommand = "Bad command or file name";
inline constexpr std::string_view kFileNotFound = "File not found";
// The count is part of the text, so this line fits only a copy of exactly one file.
inline constexpr std::string_view kFilesCopied = "        1 file(s) copied";
inline constexpr std::string_view kNoFilesCopied = "        0 file(s) copied";
inline constexpr std::string_view kCopiedOntoItself = "File cannot be copied onto itself";
inline constexpr std::string_view kPressAnyKey = "Press any key to continue . . .";
inline constexpr std::string_view kNoRedirection =
    "Redirection and pipes (<, >, |) are not supported here; nothing was run";
inline constexpr std::string_view kRequiredParameterMissing = "Required parameter missing";
inline constexpr std::string_view kTooManyParameters = "Too many parameters";
// main.cc appends the argument as typed: `/X` gives "Invalid switch - /X".
inline constexpr std::string_view kInvalidSwitch = "Invalid switch - ";
inline constexpr std::string_view kAccessDenied = "Access denied - ";
inline constexpr std::string_view kInsufficientDiskSpace = "Insufficient disk space - ";
inline constexpr std::string_view kCannotRead = "Cannot read ";
inline constexpr std::string_view kCannotWrite = "Cannot write ";
inline constexpr std::string_view kCannotRun = "Cannot run ";
inline constexpr std::string_view kEchoIsOn = "ECHO is on";
inline constexpr std::string_view kEchoIsOff = "ECHO is off";

}  // namespace doscmd
