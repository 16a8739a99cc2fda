#include "doscmd/output.h"

#include <unistd.h>

#include <cerrno>

#include "doscmd/break_watch.h"
#include "dosfs/text_codec.h"

namespace doscmd {
namespace {

// What the user's terminal reads, found once: names from the file system are written in it,
// so that no byte of a name reaches a one-byte terminal as a control code.
dosfs::TextEncoding OutputEncoding() {
  static const dosfs::TextEncoding encoding = dosfs::LocaleEncoding();
  return encoding;
}

}  // namespace

void Say(std::string_view text) {
  while (!text.empty()) {
    // Ctrl-C ends a command's output even where a slow terminal holds the write up.
    if (BreakRequested()) return;
    const ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // Output that cannot be written has nowhere else to go; the command carries on, as
    // DOS does with a screen that is not there.
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void SayText(std::string_view text) {
  std::string shown;
  dosfs::AppendVisibleText(shown, text, OutputEncoding());
  Say(shown);
}

void SayLine(std::string_view text) {
  // One write for the line and its end, so that a line never arrives in two pieces.
  std::string line;
  line.reserve(text.size() + 1);
  dosfs::AppendVisibleText(line, text, OutputEncoding());
  line += '\n';
  Say(line);
}

void SayLines(const std::vector<std::string>& lines) {
  std::string block;
  for (const std::string& line : lines) {
    dosfs::AppendVisibleText(block, line, OutputEncoding());
    block += '\n';
  }
  Say(block);
}

}  // namespace doscmd
