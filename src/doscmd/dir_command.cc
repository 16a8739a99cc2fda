#include "doscmd/dir_command.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "doscmd/break_watch.h"
#include "doscmd/command_line.h"
#include "doscmd/dir_entries.h"
#include "doscmd/dir_listing.h"
#include "doscmd/dos_path.h"
#include "doscmd/key_reading.h"
#include "doscmd/messages.h"
#include "doscmd/output.h"
#include "dosfs/find_name.h"
#include "dosfs/wildcard.h"

namespace doscmd {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAllFiles = "*.*";
// More rows than any screen has: a larger LINES is no height.
constexpr int kMostRows = 10000;

struct DirRequest {
  fs::path folder = ".";
  std::string pattern = std::string(kAllFiles);
  bool wide = false;
  bool paged = false;
};

// The rows of the screen a page fills, when standard output is a terminal: LINES when it
// is set (a launcher that keeps its commands to the DOS screen's rows says so), else the
// terminal's own height.
std::optional<int> ScreenRows() {
  const std::optional<int> rows = TerminalRows();
  if (!rows) return std::nullopt;
  const char* lines = std::getenv("LINES");
  if (lines == nullptr) return rows;
  int value = 0;
  const char* end = lines + std::strlen(lines);
  const auto [stop, error] = std::from_chars(lines, end, value);
  if (error != std::errc() || stop != end || value <= 0 || value > kMostRows) return rows;
  return value;
}

// Stops after each full screen when asked to and standard output is a terminal. Ctrl-C,
// at a stop or while lines are written, ends the listing: nothing more is written.
class Pager {
 public:
  Pager(bool paged, BreakWatch& watch) : watch_(watch) {
    if (!paged) return;
    if (const std::optional<int> rows = ScreenRows()) page_ = std::max(1, *rows - 1);
  }
  bool ended() const { return watch_.requested(); }
  void Line(const std::string& text) {
    if (ended()) return;
    if (page_ > 0 && written_ == page_) {
      if (WaitForKey(kPressAnyKey) == std::string(1, kBreakKey)) watch_.Request();
      if (ended()) return;
      Say("\n");
      written_ = 0;
    }
    SayLine(text);
    ++written_;
  }
  void Lines(const std::vector<std::string>& lines) {
    if (ended()) return;
    if (page_ == 0) {
      // Nothing to stop for: the whole block in one write rather than one per line.
      SayLines(lines);
      return;
    }
    for (const std::string& line : lines) Line(line);
  }

 private:
  BreakWatch& watch_;
  int page_ = 0;  // 0: never stops
  int written_ = 0;
};

// A pattern that names a folder lists the whole folder; one without a dot means any
// extension, as `DIR E1L1` lists E1L1.MAP. A wildcard names no one entry, so only its
// folder is looked up: the listing is then the one pass over the folder.
void SetTarget(DirRequest& request, std::string_view arg) {
  const fs::path given = HostPath(arg);
  fs::path path = given;
  if (dosfs::HasWildcard(given.filename().string())) {
    if (given.has_parent_path()) path = dosfs::ResolveName(given.parent_path()) / given.filename();
  } else {
    path = dosfs::ResolveName(given);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      request.folder = path;
      return;
    }
  }
  if (path.has_parent_path()) request.folder = path.parent_path();
  request.pattern = path.filename().string();
  if (request.pattern.find('.') == std::string::npos) request.pattern += ".*";
}

std::string FolderName(const fs::path& folder) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec);
  if (ec) return folder.string();
  std::string name = absolute.lexically_normal().string();
  if (name.size() > 1 && name.ends_with('/')) name.pop_back();
  return name;
}

int List(const DirRequest& request, Pager& pager) {
  pager.Lines(ListingHeader(FolderName(request.folder)));
  const std::vector<DirEntry> entries =
      MatchingEntries(request.folder, request.pattern, !request.wide);
  if (entries.empty()) {
    pager.Line(std::string(kFileNotFound));
    return 1;
  }
  pager.Lines(request.wide ? WideListing(entries, kListingWidth) : LongListing(entries));
  std::error_code ec;
  const fs::space_info space = fs::space(request.folder, ec);
  pager.Lines(ListingTotals(entries, ec ? 0 : space.available));
  return 0;
}

}  // namespace

int RunDir(const std::vector<std::string>& args) {
  DirRequest request;
  bool have_target = false;
  for (const std::string& arg : args) {
    if (IsCommand(arg, "/W")) {
      request.wide = true;
    } else if (IsCommand(arg, "/P")) {
      request.paged = true;
    } else if (arg.starts_with('/')) {
      SayLine(std::string(kInvalidSwitch) + arg);
      return 1;
    } else if (have_target) {
      SayLine(kTooManyParameters);
      return 1;
    } else {
      SetTarget(request, arg);
      have_target = true;
    }
  }
  bool ended_by_break = false;
  int status = 0;
  {
    BreakWatch watch;
    Pager pager(request.paged, watch);
    status = List(request, pager);
    ended_by_break = pager.ended();
  }
  if (!ended_by_break) return status;
  SayLine(kBreakShown);
  return 1;
}

}  // namespace doscmd
