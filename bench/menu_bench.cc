// Measures keldomar and the peer menus side by side, interleaved run by run so that a noisy
// machine weighs on all of them alike, and prints each figure's median as tab-separated
// lines: figure, program, value. scripts/bench.sh turns them into the table.
//
// usage: menu_bench KELDOMAR [full runs, default 3] [start-ups in all, default 12]
//                   [FRAME_FLOOR, the floor program: start-ups measured against it too]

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

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

class Figures {
 public:
  void Add(const std::string& figure, const std::string& program, double value) {
    values_[{figure, program}].push_back(value);
  }
  void PrintMedians() const {
    for (const auto& [key, values] : values_) {
      std::printf("%s\t%s\t%.3f\n", key.first.c_str(), key.second.c_str(), Median(values));
    }
  }

 private:
  std::map<std::pair<std::string, std::string>, std::vector<double>> values_;
};

void AddBurst(Figures& figures, const std::string& what, const std::string& program,
              const Burst& burst) {
  figures.Add(what + "_ms", program, burst.ms);
  figures.Add(what + "_bytes", program, static_cast<double>(burst.bytes));
  figures.Add(what + "_writes", program, static_cast<double>(burst.writes));
  figures.Add(what + "_reads", program, static_cast<double>(burst.reads));
}

void AddSession(Figures& figures, const std::string& program, const SessionFigures& session) {
  AddBurst(figures, "start", program, session.start);
  figures.Add("start_from_fork_ms", program, session.start_from_fork_ms);
  if (session.moves.empty()) return;
  for (const Move& move : session.moves) {
    const std::string what = move.down ? "down" : "up";
    AddBurst(figures, what, program, move.burst);
    figures.Add(what + "_least_bytes", program,
                static_cast<double>(LeastMoveBytes(move.from, move.to)));
  }
  figures.Add("idle_ticks", program, static_cast<double>(session.idle.ticks));
  figures.Add("idle_wakeups", program, static_cast<double>(session.idle.wakeups));
  figures.Add("idle_involuntary", program, static_cast<double>(session.idle.involuntary));
  figures.Add("idle_bytes", program, static_cast<double>(session.idle_bytes));
  figures.Add("peak_rss_kib", program, static_cast<double>(session.peak_rss_kib));
}

// The floor program, showing the frame that `keldomar` showed at its first start.
MenuProgram FloorProgram(const std::string& floor_bin, const std::string& frame_file) {
  return {"floor", {floor_bin, frame_file}, "frame_floor"};
}

int Run(const std::string& keldomar, const std::string& floor_bin, int full_runs, int start_runs) {
  const tests::GameFolder folder;
  std::vector<MenuProgram> programs = MenuPrograms(keldomar);
  // A first round that is not counted: caches filled, and keldomar's frame for the floor.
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
  if (!floor_bin.empty()) {
    folder.Write("FRAME.BIN", frame);
    programs.push_back(FloorProgram(floor_bin, folder.PathOf("FRAME.BIN")));
  }
  Figures figures;
  for (int run = 0; run < std::max(full_runs, start_runs); ++run) {
    for (const MenuProgram& program : programs) {
      SessionPlan plan;
      // The floor only shows a frame; it takes no keys.
      plan.start_only = run >= full_runs || program.name == "floor";
      const SessionFigures session = MeasureSession(program, folder.path(), plan);
      if (!session.ok) {
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), session.error.c_str());
        return 1;
      }
      AddSession(figures, program.name, session);
    }
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, "\n");
  figures.Add("ticks_per_second", "all", static_cast<double>(TicksPerSecond()));
  figures.PrintMedians();
  return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? 1 : 0;
}

}  // namespace
}  // namespace keldomar::bench

int main(int argc, char** argv) {
  // The harness reports its own troubles as test failures; they need an initialised library.
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s KELDOMAR [full runs] [start-ups in all] [FRAME_FLOOR]\n",
                 argv[0]);
    return 2;
  }
  const int full_runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const int start_runs = argc > 3 ? std::atoi(argv[3]) : 12;
  // The programs start in the game folder, so a relative path would name nothing there.
  const std::string floor = argc > 4 ? std::filesystem::absolute(argv[4]).string() : "";
  return keldomar::bench::Run(std::filesystem::absolute(argv[1]).string(), floor,
                              std::max(0, full_runs), std::max(1, start_runs));
}
