// Measures keldomar, the peer menus and the floors side by side, interleaved session by
// session so that a noisy machine weighs on all of them alike. A session is a round for the
// figures of its moves (each the median of its moves) and a sample of a round of starts;
// printed as tab-separated lines: figure, program, round, value. scripts/bench.sh turns
// them into the table with their spread.
//
// usage: menu_bench BENCH_DIR KELDOMAR [full runs, default 5] [start-ups in all, default 25]
//                   [counted runs, default 3]
// BENCH_DIR holds the floor programs and the system call counter.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "menu_measure.h"
#include "menu_programs.h"
#include "support/game_folder.h"

namespace keldomar::bench {
namespace {

namespace fs = std::filesystem;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void Print(const std::string& figure, const std::string& program, int round, double value) {
  std::printf("%s\t%s\t%d\t%.3f\n", figure.c_str(), program.c_str(), round, value);
}

// A start-up is a single sample; the table takes the median of this many as one round.
constexpr int kStartsPerRound = 5;

// One session's figures, each the median of its moves where it has several. `run` counts
// from 0.
void PrintSession(const std::string& program, int run, const SessionFigures& session, bool memory) {
  const int start_round = run / kStartsPerRound + 1;
  const int round = run + 1;
  Print("start_ms", program, start_round, session.start.ms);
  Print("start_from_fork_ms", program, start_round, session.start_from_fork_ms);
  Print("start_bytes", program, start_round, static_cast<double>(session.start.bytes));
  Print("start_writes", program, start_round, static_cast<double>(session.start.writes));
  if (memory) {
    const int memory_round = session.moves.empty() ? start_round : round;
    Print("peak_rss_kib", program, memory_round, static_cast<double>(session.peak_rss_kib));
    Print("pss_kib", program, memory_round, static_cast<double>(session.pss_kib));
  }
  if (session.moves.empty()) return;
  std::map<std::string, std::vector<double>> moves;
  for (const Move& move : session.moves) {
    const std::string way = move.down ? "down" : "up";
    moves[way + "_ms"].push_back(move.burst.ms);
    moves[way + "_bytes"].push_back(static_cast<double>(move.burst.bytes));
    moves[way + "_writes"].push_back(static_cast<double>(move.burst.writes));
    moves[way + "_least_bytes"].push_back(static_cast<double>(LeastMoveBytes(move.from, move.to)));
  }
  for (const auto& [figure, values] : moves) Print(figure, program, round, Median(values));
  Print("idle_ticks", program, round, static_cast<double>(session.idle.ticks));
  Print("idle_wakeups", program, round, static_cast<double>(session.idle.wakeups));
  Print("idle_bytes", program, round, static_cast<double>(session.idle_bytes));
}

void PrintCounted(const std::string& program, int round, const SessionFigures& session) {
  Print("start_calls", program, round, static_cast<double>(session.start.calls));
  if (session.moves.empty()) return;
  std::vector<double> calls;
  for (const Move& move : session.moves) calls.push_back(static_cast<double>(move.burst.calls));
  Print("move_calls", program, round, Median(calls));
}

bool IsFloor(const MenuProgram& program) {
  return program.name.starts_with("floor");
}

int Run(const fs::path& bench_dir, const std::string& keldomar, int full_runs, int start_runs,
        int counted_runs) {
  const tests::GameFolder folder;
  std::vector<MenuProgram> programs = MenuPrograms(keldomar);
  // A first round that is not counted: caches filled, and keldomar's frame for the floors.
  std::string frame;
  for (const MenuProgram& program : programs) {
    SessionPlan plan;
    plan.start_only = true;
    const SessionFigures session = MeasureSession(program, folder.path(), plan);
    if (!session.ok) {
      std::fprintf(stderr, "%s: %s\n", program.name.c_str(), session.error.c_str());
      return 1;
    }
    if (program.name == "keldomar") frame = session.start_output;
  }
  folder.Write("FRAME.BIN", frame);
  const std::string frame_file = folder.PathOf("FRAME.BIN");
  programs.push_back(
      {"floor_cxx", {(bench_dir / "frame_floor").string(), frame_file}, "frame_floor"});
  programs.push_back(
      {"floor_c", {(bench_dir / "frame_floor_c").string(), frame_file}, "frame_floor_c"});

  for (int run = 0; run < std::max(full_runs, start_runs); ++run) {
    // Each run begun by the next program, so that none always follows the same one.
    for (std::size_t k = 0; k < programs.size(); ++k) {
      const MenuProgram& program = programs[(k + static_cast<std::size_t>(run)) % programs.size()];
      SessionPlan plan;
      // The floors only show a frame; they take no keys.
      plan.start_only = run >= full_runs || IsFloor(program);
      const SessionFigures session = MeasureSession(program, folder.path(), plan);
      if (!session.ok) {
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), session.error.c_str());
        return 1;
      }
      PrintSession(program.name, run, session, !plan.start_only || IsFloor(program));
    }
    std::fflush(stdout);
    std::fprintf(stderr, ".");
  }
  for (int run = 0; run < counted_runs; ++run) {
    for (const MenuProgram& program : programs) {
      SessionPlan plan;
      plan.start_only = IsFloor(program);
      plan.moves_each_way = 10;
      plan.idle = std::chrono::milliseconds{0};
      plan.syscall_counter = (bench_dir / "syscall_count").string();
      plan.count_file = folder.PathOf("CALLS.BIN");
      const SessionFigures session = MeasureSession(program, folder.path(), plan);
      if (!session.ok) {
        std::fprintf(stderr, "%s, counted: %s\n", program.name.c_str(), session.error.c_str());
        return 1;
      }
      PrintCounted(program.name, run + 1, session);
    }
    std::fprintf(stderr, "+");
  }
  std::fprintf(stderr, "\n");
  Print("ticks_per_second", "all", 1, static_cast<double>(TicksPerSecond()));
  return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? 1 : 0;
}

}  // namespace
}  // namespace keldomar::bench

int main(int argc, char** argv) {
  // The harness reports its own troubles as test failures; they need an initialised library.
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s BENCH_DIR KELDOMAR [full runs] [start-ups in all] [counted runs]\n",
                 argv[0]);
    return 2;
  }
  const int full_runs = argc > 3 ? std::atoi(argv[3]) : 5;
  const int start_runs = argc > 4 ? std::atoi(argv[4]) : 25;
  const int counted_runs = argc > 5 ? std::atoi(argv[5]) : 3;
  // The programs start in the game folder, so a relative path would name nothing there.
  return keldomar::bench::Run(std::filesystem::absolute(argv[1]),
                              std::filesystem::absolute(argv[2]).string(), std::max(0, full_runs),
                              std::max(1, start_runs), std::max(0, counted_runs));
}
