#pragma once
// The character encoding of the host's text: what the user's locale says the terminal reads.

#include <string_view>

namespace dosfs {

// UTF-8, or one byte per character in ISO-8859-1 or plain ASCII.
enum class TextEncoding { kUtf8, kLatin1, kAscii };

// The encoding for the character set a locale names (nl_langinfo(CODESET): "UTF-8",
// "ISO-8859-1", "ANSI_X3.4-1968", ...). A set not known here is taken as ASCII, so that
// nothing is ever sent in an encoding the terminal might not read.
TextEncoding EncodingForCodeset(std::string_view codeset);

// The encoding of the user's locale (LC_ALL, LC_CTYPE, then LANG, the first set), which is
// what the terminal is expected to read. The program itself goes on in the C locale.
TextEncoding LocaleEncoding();

}  // namespace dosfs
