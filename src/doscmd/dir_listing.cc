/*
 * Turns entries and byte counts into finished lines of text, without reading the file system or
 * printing. A listing is built in separate blocks, a header, the entries in long or wide form, and
 * the totals, each returned as lines without line ends for the caller to write in that order.
 * Entries keep the order they are given in.
 */
#include "doscmd/dir_listing.h"

#include <algorithm>
#include <cstdio>

#include "dosfs/text_codec.h"

namespace doscmd {
namespace {

constexpr std::size_t kBaseColumns = 8;
constexpr std::size_t kExtensionColumns = 3;
constexpr std::size_t kSizeColumns = 14;
constexpr std::size_t kTimeColumns = 8;
constexpr std::size_t kWideColumn = 16;
constexpr std::size_t kCountColumns = 9;
constexpr std::size_t kTotalColumns = 32;
// As wide as kSizeColumns, so that the date starts in the same column for folders and files.
constexpr const char* kFolderMark = "     <DIR>    ";

// Widths count characters, not bytes: a name may hold characters beyond ASCII.
std::string PadRight(std::string text, std::size_t width) {
  const std::size_t shown = dosfs::Utf8Count(text);
  if (shown < width) text.append(width - shown, ' ');
  return text;
}

// Counts bytes, which is enough here: it is given only numbers, commas and times, all ASCII. Text
// that is already too wide comes back whole.
std::string PadLeft(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The name in DOS columns when it is a short DOS name; otherwise in full, padded so that
// the other columns keep their order.
std::string NameColumns(const std::string& name) {
  // The first dot divides the name: `README.TXT` becomes `README   TXT`. `A.TAR.GZ` leaves a dot
  // in its extension, so it is shown in full, padded to 12 columns.
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  const bool short_name = !base.empty() && dosfs::Utf8Count(base) <= kBaseColumns &&
                          dosfs::Utf8Count(extension) <= kExtensionColumns &&
                          extension.find('.') == std::string::npos &&
                          name.find(' ') == std::string::npos;
  if (!short_name) return PadRight(name, kBaseColumns + 1 + kExtensionColumns);
  return PadRight(base, kBaseColumns) + ' ' + PadRight(extension, kExtensionColumns);
}

std::string DateAndTime(const std::tm& t) {
  // Hours 0 and 12 both show as 12: 0:05 gives `12:05a`, 12:05 gives `12:05p` and 15:07 gives
  // `3:07p`.
  const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char date[16];
  char time[16];
  // `tm_mon` counts from 0 and `tm_year` from 1900, so the year 2024 is held as 124 and shows as
  // `24`. The remainders keep each number to two digits, so the text fits its buffer.
  std::snprintf(date, sizeof date, "%02d-%02d-%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100,
                t.tm_year % 100);
  std::snprintf(time, sizeof time, "%d:%02d%c", hour % 100, t.tm_min % 100,
                t.tm_hour < 12 ? 'a' : 'p');
  return std::string(date) + PadLeft(time, kTimeColumns);
}

std::string WideName(const DirEntry& entry) {
  return entry.folder ? "[" + entry.name + "]" : entry.name;
}

}  // namespace

std::string GroupDigits(std::uintmax_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
    // before index 1 and index 4, giving `1,234,567`. The test for `i > 0` keeps 123 from starting
    // with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::vector<std::string> ListingHeader(const std::string& folder) {
  return {"", " Directory of " + folder, ""};
}

std::vector<std::string> LongListing(const std::vector<DirEntry>& entries) {
  std::vector<std::string> lines;
  for (const DirEntry& entry : entries) {
    const std::string size =
        entry.folder ? kFolderMark : PadLeft(GroupDigits(entry.size), kSizeColumns);
    lines.push_back(NameColumns(entry.name) + size + ' ' + DateAndTime(entry.modified));
  }
  return lines;
}

std::vector<std::string> WideListing(const std::vector<DirEntry>& entries, std::size_t width) {
  struct Shown {
    std::string name;
    std::size_t columns;
  };
  std::vector<Shown> shown;
  shown.reserve(entries.size());
  // All columns share one width, at least 16 and otherwise the longest name plus two blanks. A
  // longest name of 20 makes columns of 22, so a width of 80 holds three.
  std::size_t column = kWideColumn;
  for (const DirEntry& entry : entries) {
    std::string name = WideName(entry);
    const std::size_t columns = dosfs::Utf8Count(name);
    shown.push_back({std::move(name), columns});
    column = std::max(column, columns + 2);
  }
  // A name wider than the line still gets a line to itself, and the remainder taken below never
  // divides by zero.
  const std::size_t per_line = std::max<std::size_t>(1, width / column);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const bool last = (i + 1) % per_line == 0 || i + 1 == shown.size();
    line += shown[i].name;
    // The last name of a line has no padding after it.
    if (!last) line.append(column - shown[i].columns, ' ');
    if (last) {
      lines.push_back(std::move(line));
      // A moved-from string has no specified value, so it is emptied before the next line is
      // built.
      line.clear();
    }
  }
  return lines;
}

std::vector<std::string> ListingTotals(const std::vector<DirEntry>& entries,
                                       std::uintmax_t free_bytes) {
  std::uintmax_t files = 0;
  std::uintmax_t folders = 0;
  std::uintmax_t bytes = 0;
  for (const DirEntry& entry : entries) {
    if (entry.folder) {
      ++folders;
    } else {
      ++files;
      bytes += entry.size;
    }
  }
  const std::string file_count = PadLeft(std::to_string(files), kCountColumns) + " file(s)";
  const std::string folder_count = PadLeft(std::to_string(folders), kCountColumns) + " dir(s)";
  // Taking the count's length off the total width makes both byte figures end in column 32, though
  // ` file(s)` is one character longer than ` dir(s)`. Even a count of 20 digits makes only 28
  // characters, so the subtraction cannot wrap.
  return {file_count + PadLeft(GroupDigits(bytes), kTotalColumns - file_count.size()) + " bytes",
          folder_count + PadLeft(GroupDigits(free_bytes), kTotalColumns - folder_count.size()) +
              " bytes free"};
}

}  // namespace doscmd
