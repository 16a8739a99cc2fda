/*
 * Turns a typed line into a command word, its raw tail and its arguments by moving an index
 * forward over the bytes. The splitting has two stages: parsing cuts the tail at blanks only and
 * leaves `*.MAP/W` whole, and SplitSwitches cuts such an argument at its slashes for commands that
 * take switches.
 */
#include "doscmd/command_line.h"

#include "dosfs/name_folding.h"

namespace doscmd {
namespace {

bool EndsCommandWord(char ch) {
  return IsBlank(ch) || ch == '/' || ch == '*' || ch == '?';
}

// Gives `text.size()` when only blanks are left, so callers must check the result before they
// index with it.
std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

}  // namespace

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine parsed;
  std::size_t at = SkipBlanks(line, 0);
  if (at < line.size() && line[at] == '@') {
    parsed.quiet = true;
    at = SkipBlanks(line, at + 1);
  }
  std::size_t end = at;
  while (end < line.size() && !EndsCommandWord(line[end])) ++end;
  parsed.word = std::string(line.substr(at, end - at));
  parsed.tail = std::string(line.substr(end));
  for (std::size_t i = 0; i < parsed.tail.size();) {
    i = SkipBlanks(parsed.tail, i);
    // Blanks at the end of the tail lead here; without this check they would add an empty
    // argument.
    if (i == parsed.tail.size()) break;
    std::size_t stop = i;
    while (stop < parsed.tail.size() && !IsBlank(parsed.tail[stop])) ++stop;
    parsed.args.push_back(parsed.tail.substr(i, stop - i));
    i = stop;
  }
  return parsed;
}

std::vector<std::string> SplitSwitches(const std::vector<std::string>& args) {
  std::vector<std::string> split;
  for (const std::string& arg : args) {
    std::size_t start = 0;
    // The search for the next `/` begins one past `start`, so each pass takes at least one byte
    // and the loop ends.
    while (start < arg.size()) {
      // A switch runs from its `/` to the next one; a lone trailing `/` stays a switch.
      std::size_t next = arg.find('/', start + 1);
      if (next == std::string::npos) next = arg.size();
      split.push_back(arg.substr(start, next - start));
      start = next;
    }
  }
  return split;
}

bool UsesRedirection(std::string_view line) {
  return line.find_first_of("<>|") != std::string_view::npos;
}

bool IsCommand(std::string_view word, std::string_view command) {
  return dosfs::SameName(word, command);
}

}  // namespace doscmd
