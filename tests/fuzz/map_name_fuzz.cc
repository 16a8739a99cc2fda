// A map name the check accepts, put into each game command line, always splits into
// exactly the words the line was built from: the game, its map switch, the name and (for
// the patched line) the CON switch, both the way doscmd splits a line and the way a DOS
// interpreter does. Nothing in it redirects, chains, pipes, quotes or expands.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "doscmd/command_line.h"
#include "launch/command_lines.h"
#include "launch/map_name_check.h"

namespace {

using Words = std::vector<std::string>;

// The argument separators of a DOS interpreter: blanks, tabs, commas, semicolons, equals
// signs and the character of code 255.
bool IsDosSeparator(char ch) {
  return ch == ' ' || ch == '\t' || ch == ',' || ch == ';' || ch == '=' || ch == '\xff';
}

Words DosWords(std::string_view line) {
  Words words;
  std::string word;
  for (char ch : line) {
    if (IsDosSeparator(ch)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

Words DoscmdWords(std::string_view line) {
  const doscmd::CommandLine parsed = doscmd::ParseCommandLine(line);
  if (parsed.quiet) std::abort();
  Words words{parsed.word};
  words.insert(words.end(), parsed.args.begin(), parsed.args.end());
  return words;
}

// Characters a DOS interpreter acts on wherever they stand: redirection, pipes, chaining,
// variable expansion, quoting, escapes and line ends.
bool HasSpecial(std::string_view line) {
  return line.find_first_of(std::string_view("<>|&%\"^\r\n\0\x1a", 11)) != std::string_view::npos;
}

void Check(std::string_view name, std::size_t limit, const std::string& line, bool patched) {
  if (keldomar::MapNameRefusal(name, limit)) return;
  if (line.size() > keldomar::kLongestCommandLine) std::abort();
  if (HasSpecial(line) || doscmd::UsesRedirection(line)) std::abort();
  Words expected{"duke3d", "-map"};
  if (!name.empty()) expected.emplace_back(name);
  if (patched) expected.emplace_back("/xgungame.con");
  if (DoscmdWords(line) != expected) std::abort();
  if (DosWords(line) != expected) std::abort();
  // The name never looks like a switch of its own to the game.
  if (!name.empty() && (name.front() == '/' || name.front() == '-')) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  Check(name, keldomar::kPatchedMapNameLimit, keldomar::PatchedMapCommand(name), true);
  Check(name, keldomar::kPlainMapNameLimit, keldomar::PlainMapCommand(name), false);
  return 0;
}
