#include "menu_measure.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "support/menu_screen.h"
#include "support/pty_session.h"

namespace keldomar::bench {
namespace {

using Clock = std::chrono::steady_clock;
using tests::PtySession;

constexpr std::chrono::milliseconds kStartDeadline{5000};
constexpr std::chrono::milliseconds kKeyDeadline{2000};
constexpr std::chrono::milliseconds kFindDeadline{1000};
constexpr int kMovesPerSweep = 5;  // Down five times, Up five times: never past an end

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The screen column (from 1) where `text` starts in a row read as UTF-8: one cell per code
// point, which holds for the box drawing and Latin text these menus show.
int ColumnOf(const std::string& row, std::size_t at) {
  int col = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++col;
  }
  return col;
}

// The highlighted item, found the same way for every program: the one item whose text is
// shown in colours unlike those of all the others. 0 when no single item stands out.
int Highlighted(const PtySession& session) {
  const std::vector<std::string_view>& texts = ItemTexts();
  std::vector<std::pair<int, int>> looks;
  for (std::string_view text : texts) {
    std::optional<std::pair<int, int>> look;
    for (int row = 1; row <= session.rows() && !look; ++row) {
      const std::string line = session.RowText(row);
      const std::size_t at = line.find(text);
      if (at == std::string::npos) continue;
      // The middle of the text, away from a first letter a program may mark as a hot key.
      const tests::ScreenCell cell =
          session.Cell(row, ColumnOf(line, at) + static_cast<int>(text.size() / 2));
      look = std::pair{cell.fg, cell.bg};
    }
    if (!look) return 0;
    looks.push_back(*look);
  }
  int odd = 0;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    int same = 0;
    for (const auto& other : looks) same += other == looks[i] ? 1 : 0;
    if (same == 1) {
      if (odd != 0) return 0;
      odd = static_cast<int>(i) + 1;
    }
  }
  return odd;
}

// The arrow key as a real terminal sends it: ESC O form once the program has asked for
// application cursor keys (as curses programs do), ESC [ form otherwise.
std::string_view ArrowKey(const PtySession& session, bool down) {
  const std::string& out = session.output();
  const std::size_t on = out.rfind("\x1b[?1h");
  const std::size_t off = out.rfind("\x1b[?1l");
  const bool application = on != std::string::npos && (off == std::string::npos || off < on);
  if (application) return down ? tests::kDownSs3 : tests::kUpSs3;
  return down ? tests::kDown : tests::kUp;
}

bool AllItemsShown(const PtySession& session) {
  for (std::string_view text : ItemTexts()) {
    bool found = false;
    for (int row = 1; row <= session.rows() && !found; ++row) {
      found = session.RowText(row).find(text) != std::string::npos;
    }
    if (!found) return false;
  }
  return true;
}

// Reads until no output has come for `quiet`; the time of the last output read, `last` when
// none came. `on_output` runs after each output read.
Clock::time_point Settle(
    PtySession& session, Clock::time_point last, std::chrono::milliseconds quiet,
    const std::function<void()>& on_output = [] {}) {
  for (;;) {
    const std::size_t seen = session.output().size();
    if (!session.WaitUntil([&] { return session.output().size() != seen; }, quiet)) return last;
    last = Clock::now();
    on_output();
  }
}

pid_t FindProgram(const std::string& comm) {
  const auto end = Clock::now() + kFindDeadline;
  pid_t pid = FindChild(comm);
  // The name is set a moment after the start is seen; look again briefly.
  while (pid < 0 && Clock::now() < end) pid = FindChild(comm);
  return pid;
}

// The system call counter's count so far; 0 when there is no counter.
std::uint64_t ReadCount(const std::string& count_file) {
  if (count_file.empty()) return 0;
  std::uint64_t count = 0;
  const int fd = open(count_file.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  if (pread(fd, &count, sizeof count, 0) != static_cast<ssize_t>(sizeof count)) count = 0;
  close(fd);
  return count;
}

// Sends one key and measures the burst it causes, until the highlight stands on `want` and
// the screen is quiet.
std::optional<Burst> MeasureKey(PtySession& session, pid_t pid, std::string_view key, int want,
                                const SessionPlan& plan) {
  const IoCounts before = ReadIo(pid);
  const std::uint64_t calls_before = ReadCount(plan.count_file);
  const std::size_t bytes_before = session.output().size();
  session.Mark();
  const Clock::time_point sent = Clock::now();
  session.Type(key);
  if (!session.WaitUntil([&] { return Highlighted(session) == want; }, kKeyDeadline)) {
    return std::nullopt;
  }
  const Clock::time_point last = Settle(session, Clock::now(), plan.key_quiet);
  const IoCounts after = ReadIo(pid);
  const std::uint64_t calls_after = ReadCount(plan.count_file);
  Burst burst;
  burst.ms = MsBetween(sent, last);
  burst.bytes = session.output().size() - bytes_before;
  burst.writes = after.write_calls - before.write_calls;
  burst.reads = session.reads_since_mark();
  burst.calls = calls_after - calls_before;
  return burst;
}

tests::PtyOptions OptionsFor(const MenuProgram& program, const std::string& cwd,
                             const SessionPlan& plan) {
  tests::PtyOptions options;
  options.argv = program.argv;
  if (!plan.syscall_counter.empty()) {
    options.argv.insert(options.argv.begin(), {plan.syscall_counter, plan.count_file});
  }
  options.cwd = cwd;
  // The same terminal description and locale for every program: libvterm is xterm-like.
  options.set_env = {{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}};
  options.unset_env = {"COMSPEC"};
  return options;
}

}  // namespace

SessionFigures MeasureSession(const MenuProgram& program, const std::string& cwd,
                              const SessionPlan& plan) {
  SessionFigures figures;
  const Clock::time_point started = Clock::now();
  PtySession session(OptionsFor(program, cwd, plan));
  // The harness returns once the program's exec has begun (its error pipe closes then): what
  // came before was the harness's own fork.
  const Clock::time_point execed = Clock::now();
  // Under the counter the harness's child is the counter; its own figures are not used.
  const std::string comm = plan.syscall_counter.empty()
                               ? program.comm
                               : std::filesystem::path(plan.syscall_counter).filename().string();
  const pid_t pid = FindProgram(comm);
  if (pid < 0) {
    figures.error = "cannot find the running " + comm;
    return figures;
  }
  if (!session.WaitUntil([&] { return AllItemsShown(session); }, kStartDeadline)) {
    figures.error = "the menu did not appear:\n" + session.Dump();
    return figures;
  }
  // The calls until the frame's last bytes arrived; what the program does once it waits for
  // a key belongs to no frame.
  figures.start.calls = ReadCount(plan.count_file);
  const Clock::time_point shown = Settle(session, Clock::now(), plan.start_quiet,
                                         [&] { figures.start.calls = ReadCount(plan.count_file); });
  figures.start.ms = MsBetween(execed, shown);
  figures.start_from_fork_ms = MsBetween(started, shown);
  figures.start.bytes = session.output().size();
  figures.start.writes = ReadIo(pid).write_calls;
  figures.start.reads = session.reads_since_mark();
  figures.start_output = session.output();
  if (plan.start_only) {
    figures.peak_rss_kib = PeakRssKib(pid);
    figures.pss_kib = ProportionalKib(pid);
    figures.ok = true;
    return figures;
  }

  const CpuCounts idle_from = ReadCpu(pid);
  const std::size_t idle_bytes_from = session.output().size();
  session.WaitUntil([] { return false; }, plan.idle);
  const CpuCounts idle_to = ReadCpu(pid);
  figures.idle = {idle_to.ticks - idle_from.ticks, idle_to.wakeups - idle_from.wakeups,
                  idle_to.involuntary - idle_from.involuntary};
  figures.idle_bytes = session.output().size() - idle_bytes_from;

  int item = Highlighted(session);
  if (item != 1) {
    figures.error = "the first item is not the highlighted one:\n" + session.Dump();
    return figures;
  }
  for (int sweep = 0; sweep < plan.moves_each_way / kMovesPerSweep; ++sweep) {
    for (bool down : {true, false}) {
      for (int i = 0; i < kMovesPerSweep; ++i) {
        const int to = down ? item + 1 : item - 1;
        const std::optional<Burst> burst =
            MeasureKey(session, pid, ArrowKey(session, down), to, plan);
        if (!burst) {
          figures.error =
              "the highlight did not move to item " + std::to_string(to) + ":\n" + session.Dump();
          return figures;
        }
        figures.moves.push_back({item, to, down, *burst});
        item = to;
      }
    }
  }
  figures.peak_rss_kib = PeakRssKib(pid);
  figures.pss_kib = ProportionalKib(pid);
  figures.ok = true;
  return figures;
}

}  // namespace keldomar::bench
