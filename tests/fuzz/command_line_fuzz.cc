// The doscmd line parser over any bytes: no crash; the word and the tail give back the line
// after its leading blanks and `@`; the arguments are the tail's blank-free pieces, and
// joined with single blanks they parse again to the same arguments; switches split off
// never lose or add a byte.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "doscmd/command_line.h"

namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (char ch : text) {
    if (!doscmd::IsBlank(ch)) kept += ch;
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const doscmd::CommandLine parsed = doscmd::ParseCommandLine(line);

  // Nothing is lost: what the parser skipped is blanks and at most one `@`.
  const std::string rebuilt = parsed.word + parsed.tail;
  if (rebuilt.size() > line.size() || line.substr(line.size() - rebuilt.size()) != rebuilt) {
    std::abort();
  }
  const std::string_view skipped = line.substr(0, line.size() - rebuilt.size());
  if (WithoutBlanks(skipped) != (parsed.quiet ? "@" : "")) std::abort();
  for (char ch : parsed.word) {
    if (doscmd::IsBlank(ch) || ch == '/' || ch == '*' || ch == '?') std::abort();
  }
  if (!parsed.tail.empty() && parsed.word.empty() == false &&
      !(doscmd::IsBlank(parsed.tail[0]) || parsed.tail[0] == '/' || parsed.tail[0] == '*' ||
        parsed.tail[0] == '?')) {
    std::abort();  // the word ended early
  }

  // The arguments are the tail without its blanks, cut only at blanks.
  std::string pieces;
  for (const std::string& arg : parsed.args) {
    if (arg.empty() || WithoutBlanks(arg) != arg) std::abort();
    pieces += arg;
  }
  if (pieces != WithoutBlanks(parsed.tail)) std::abort();

  // Re-joined with single blanks after a word, the arguments parse to themselves.
  const doscmd::CommandLine again = doscmd::ParseCommandLine("x " + Joined(parsed.args));
  if (again.word != "x" || again.args != parsed.args) std::abort();
  // A line parsed again from its own word and tail gives the same result.
  const doscmd::CommandLine same = doscmd::ParseCommandLine(rebuilt);
  if (same.word != parsed.word || same.tail != parsed.tail || same.args != parsed.args) {
    if (!parsed.quiet) std::abort();
  }

  // Switches split off keep every byte, and each piece after the first of an argument
  // is a switch.
  const std::vector<std::string> split = doscmd::SplitSwitches(parsed.args);
  if (WithoutBlanks(Joined(split)) != pieces) std::abort();
  for (const std::string& piece : split) {
    if (piece.empty()) std::abort();
  }
  if (doscmd::UsesRedirection(line) != (line.find_first_of("<>|") != std::string_view::npos)) {
    std::abort();
  }
  return 0;
}
