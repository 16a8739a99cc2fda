// A long run of random keys and typed lines into the menu and every dialogue, with the
// recording interpreter. After each step: at the menu the frame and menu stand whole with
// the highlight where the keys put it, no fatal report is on screen, and every command line
// that ran is one of the fixed lines or a map line whose map name is one plain word.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "faults/fault_run.h"
#include "gtest/gtest.h"
#include "support/game_folder.h"
#include "support/menu_screen.h"
#include "support/pty_session.h"
#include "terminal/action_steps.h"

namespace keldomar::tests {
namespace {

constexpr int kKeys = 20000;
// The run is the same every time; KELDOMAR_SOAK_SEED picks another one to explore.
constexpr unsigned kSeed = 20261224;
constexpr Deadline kStepDeadline{10000};

const std::set<std::string> kFixedLines = {
    "copy tiles000.new tiles000.art",
    "copy tiles006.new tiles006.art",
    "copy tiles009.new tiles009.art",
    "duke3d /xgungame.con",
    "duke3d",
    "pause",
    "DIR *.MAP /W /P",
    "copy tiles000.art tilkes000.bak",
    "copy tiles006.art tilkes006.bak",
    "copy tiles009.art tilkes009.bak",
};
constexpr std::string_view kMapLine = "duke3d -map ";
constexpr std::string_view kConSwitch = " /xgungame.con";

// One plain word to every interpreter: nothing that separates, redirects, chains, quotes,
// expands or starts a switch.
bool IsPlainWord(std::string_view name) {
  for (char ch : name) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 32 || code == 127 || code == 255) return false;
    if (std::string_view(" ,;=<>|&%\"^").find(ch) != std::string_view::npos) return false;
  }
  return name.empty() || (name.front() != '-' && name.front() != '/');
}

bool IsAllowedLine(const std::string& line) {
  if (kFixedLines.count(line) != 0) return true;
  if (line.rfind(kMapLine, 0) != 0) return false;
  std::string_view name = std::string_view(line).substr(kMapLine.size());
  if (name.size() >= kConSwitch.size() &&
      name.substr(name.size() - kConSwitch.size()) == kConSwitch) {
    name.remove_suffix(kConSwitch.size());
  }
  return IsPlainWord(name) && line.size() <= 124;
}

enum class State { kUnknown, kMenu, kMapPrompt, kUseMap, kContinue, kExit, kPause, kFatal };

bool AtExitQuestion(const PtySession& session) {
  if (AtPrompt(session, kExitPrompt)) return true;  // asked again after "Redo from start"
  const std::string asked = std::string(21, ' ') + std::string(kExitPrompt.substr(0, 36));
  return session.RowText(12) == asked && session.cursor_row() == 12 &&
         session.cursor_col() == 22 + static_cast<int>(kExitPrompt.size());
}

bool MenuStands(const PtySession& session) {
  for (int row = 1; row <= 22; ++row) {
    if (row != 3 && session.RowText(row) != ExpectedMenuRow(row)) return false;
  }
  return HighlightedItem(session) != 0;
}

State Detect(const PtySession& session) {
  for (int row = 1; row <= 25; ++row) {
    if (session.RowText(row).find(kHitAnyKey) != std::string::npos) return State::kFatal;
  }
  if (MenuStands(session)) return State::kMenu;
  if (AtPrompt(session, kMapPrompt)) return State::kMapPrompt;
  if (AtPrompt(session, kUseMapPrompt)) return State::kUseMap;
  if (AtPrompt(session, kContinuePrompt)) return State::kContinue;
  if (AtPrompt(session, kPauseText)) return State::kPause;
  if (AtExitQuestion(session)) return State::kExit;
  return State::kUnknown;
}

// Keys as a terminal sends them, each one key press.
class KeyMaker {
 public:
  explicit KeyMaker(unsigned seed) : rng_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Below(100) < percent; }

  // A key at the menu and what it does to the highlight: -1 up, +1 down, 0 nothing.
  std::pair<std::string, int> MenuKey() {
    static const std::vector<std::pair<std::string, int>> kMoves = {
        {"\x1b[A", -1},    {"\x1b[B", 1},    {"\x1bOA", -1}, {"\x1bOB", 1},
        {"\x1b[1;5A", -1}, {"\x1b[1;2B", 1}, {"H", -1},      {"P", 1},
    };
    if (Chance(45)) return kMoves[Below(static_cast<int>(kMoves.size()))];
    std::string key = NeutralKey();
    return {key, 0};
  }

  // A key that moves nothing at the menu and starts nothing: printable keys other than H
  // and P, control keys other than Ctrl-C, Enter and Escape, UTF-8, extended and unknown keys.
  std::string NeutralKey() {
    switch (Below(5)) {
      case 0: {
        char ch;
        do ch = static_cast<char>(0x20 + Below(95));
        while (ch == 'H' || ch == 'P');
        return std::string(1, ch);
      }
      case 1: {
        char ch;
        do ch = static_cast<char>(Below(32));
        while (ch == 3 || ch == '\r' || ch == '\n' || ch == 27);
        return std::string(1, ch);
      }
      case 2:
        return Pick(kUtf8);
      case 3:
        return Pick(kOtherExtended);
      default:
        return Pick(kUnknownSequences);
    }
  }

  // A typed line, then Enter, and how many key presses it took. Lines that are not empty
  // end with a visible character, so that the echo shows the line is being read. `no_yes`
  // keeps "y" and "Y" out (they would end the program at the exit question).
  std::pair<std::string, int> Line(const std::vector<std::string>& answers, bool no_yes) {
    std::string line;
    int keys = 0;
    if (Chance(40)) {
      line = answers[Below(static_cast<int>(answers.size()))];
      keys = static_cast<int>(line.size());
    } else if (!Chance(5)) {
      const int length = 1 + Below(40);
      for (int i = 0; i < length; ++i, ++keys) {
        std::string key;
        switch (Below(10)) {
          case 0:
            key = Pick(kSpecials);
            break;
          case 1:
            key = Pick(kUtf8);
            break;
          case 2:
            key = Pick(kEditing);
            break;
          case 3:
            key = Chance(50) ? Pick(kOtherExtended) : Pick(kUnknownSequences);
            break;
          default:
            key = std::string(1, static_cast<char>(0x20 + Below(95)));
        }
        line += key;
      }
      line += static_cast<char>("ABCDEFGJKLMNOQRSTUVWXZabcdefgjkmn0123456789."[Below(44)]);
      ++keys;
    }
    if (no_yes) {
      for (char& ch : line) {
        if (ch == 'y' || ch == 'Y') ch = 'z';
      }
    }
    return {line + "\r", keys + 1};
  }

 private:
  std::string Pick(const std::vector<std::string>& from) {
    return from[Below(static_cast<int>(from.size()))];
  }

  inline static const std::vector<std::string> kUtf8 = {
      "\xc3\xa9", "\xc3\xbc", "\xe2\x96\x91", "\xe2\x95\x90", "\xc2\xa0", "\xcf\x80", "\xc2\xbd"};
  inline static const std::vector<std::string> kOtherExtended = {
      "\x1b[C",  "\x1b[D", "\x1b[H", "\x1b[F",   "\x1b[5~",  "\x1b[6~", "\x1b[2~",
      "\x1b[3~", "\x1bOP", "\x1bOQ", "\x1b[15~", "\x1b[21~", "\x1b[[A", "\x1b[1;5C"};
  inline static const std::vector<std::string> kUnknownSequences = {
      "\x1b[99~", "\x1b[1;9Z", "\x1b[?25h", "\x1b[>c", "\x1b[0n"};
  inline static const std::vector<std::string> kSpecials = {
      "<", ">",  "|", "&", "^", "%", "!",  "\"",   "(",      ")",    ";",     ",",     "=",
      "`", "\\", "/", "-", "*", "?", "\t", "\xff", "%PATH%", ">nul", "|more", "&&del", "\x1a"};
  // Backspace in both forms, and Escape (clears the line) followed by a key that starts no
  // sequence.
  inline static const std::vector<std::string> kEditing = {"\x7f", "\b", "\x1bx"};

  std::mt19937 rng_;
};

const std::vector<std::string> kMapAnswers = {
    "?",    "EXIT",       "exit",      "Exit", "E1L1.MAP", "mymap.map",           "DESERT.MAP",
    "",     " E1L1.MAP",  "\"x y\"",   "a,b",  "con",      std::string(120, 'm'), "nul.map",
    "-map", "/xevil.con", "..\\up.map"};
const std::vector<std::string> kYesNoAnswers = {"y", "Y", "n", "N", "", "yes", "no", "\"n\""};
const std::vector<std::string> kNoAnswers = {"n", "N", "", "no", "x", "\"n\""};

TEST(SoakTest, RandomKeysAndLinesKeepTheFrameAndRunOnlyTheFixedLines) {
  GameFolder game;
  FaultRun run(CaseName(""), game);
  for (const char* name : {"tiles000.art", "tiles006.art", "tiles009.art", "tilkes000.bak",
                           "tilkes006.bak", "tilkes009.bak", "RUNIT.BAT"}) {
    run.MayChange(name);
  }
  PtySession session(run.Marked(game.KeldomarOptions()));
  const char* seed_setting = std::getenv("KELDOMAR_SOAK_SEED");
  const unsigned seed = seed_setting != nullptr
                            ? static_cast<unsigned>(std::strtoul(seed_setting, nullptr, 10))
                            : kSeed;
  KeyMaker maker(seed);

  int keys = 0;
  int lines = 0;
  int steps = 0;
  int menu_checks = 0;
  std::size_t checked_lines = 0;
  int unexpected = 0;
  int frames_broken = 0;
  State state = State::kUnknown;
  int highlight = 1;
  // Steps taken in each state, so that the run shows it reached every dialogue.
  int seen[static_cast<int>(State::kFatal) + 1] = {};
  ASSERT_TRUE(WaitForMenu(session)) << session.Dump();

  while (keys < kKeys) {
    // Where are we? A new state must show, drawn by the program after the last keys.
    state = Detect(session);
    ASSERT_NE(state, State::kFatal) << session.Dump();
    ASSERT_NE(state, State::kUnknown) << session.Dump();
    ++seen[static_cast<int>(state)];
    const std::size_t output_before = session.output().size();
    bool wait_for_output = true;

    if (state == State::kMenu) {
      ++menu_checks;
      const int before =
          ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
      ExpectFrameAndMenu(session, highlight);
      const int after =
          ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
      if (after != before) {
        ++frames_broken;
        ASSERT_EQ(after, before) << "frame broken at step " << steps;
      }
      const int burst = 1 + maker.Below(8);
      std::string typed;
      for (int i = 0; i < burst; ++i) {
        auto [key, move] = maker.MenuKey();
        typed += key;
        highlight = (highlight - 1 + move + kMenuItems) % kMenuItems + 1;
      }
      keys += burst;
      if (maker.Chance(50)) {
        typed += kEnter;
        ++keys;
        highlight = 1;  // the menu starts at item 1 whenever it comes back
      } else {
        wait_for_output = false;  // keys that move nothing draw nothing new
      }
      session.Type(typed);
      if (!wait_for_output) {
        ASSERT_TRUE(WaitForMenu(session, highlight, kStepDeadline)) << session.Dump();
      }
    } else if (state == State::kPause) {
      // One plain key: the interpreter reads it, and nothing is left over for the launcher.
      session.Type(std::string(1, "abcdefgjkqrstuvwxz 0123456789"[maker.Below(29)]));
      ++keys;
    } else {
      const std::vector<std::string>& answers = state == State::kMapPrompt ? kMapAnswers
                                                : state == State::kExit    ? kNoAnswers
                                                                           : kYesNoAnswers;
      auto [line, count] = maker.Line(answers, state == State::kExit);
      session.Type(line);
      keys += count;
      ++lines;
    }
    ++steps;

    if (wait_for_output) {
      ASSERT_TRUE(session.WaitUntil(
          [&] {
            if (session.output().size() <= output_before) return false;
            const State now = Detect(session);
            return now != State::kUnknown;
          },
          kStepDeadline))
          << "no new state after step " << steps << "\n"
          << session.Dump();
    }

    const std::vector<std::string> ran = game.CommandLines();
    for (; checked_lines < ran.size(); ++checked_lines) {
      if (!IsAllowedLine(ran[checked_lines])) {
        ++unexpected;
        ADD_FAILURE() << "command outside the fixed lines: \"" << ran[checked_lines] << "\"";
      }
    }
  }

  // Back to the menu from wherever the last step left us, then out.
  for (int guard = 0; guard < 50 && Detect(session) != State::kMenu; ++guard) {
    highlight = 1;  // the menu comes back at item 1
    const State now = Detect(session);
    ASSERT_NE(now, State::kFatal) << session.Dump();
    const std::size_t output_before = session.output().size();
    session.Type(now == State::kPause ? " " : now == State::kMapPrompt ? "EXIT\r" : "n\r");
    ASSERT_TRUE(session.WaitUntil(
        [&] {
          return session.output().size() > output_before && Detect(session) != State::kUnknown;
        },
        kStepDeadline))
        << session.Dump();
  }
  ASSERT_TRUE(WaitForMenu(session, highlight)) << session.Dump();
  for (; highlight != 7; ++highlight) session.Type(kDown);
  ASSERT_TRUE(WaitForMenu(session, 7)) << session.Dump();
  session.Type(kEnter);
  ASSERT_TRUE(WaitForExitPrompt(session)) << session.Dump();
  session.Type("y\r");
  run.ExpectCleanEnding(session);

  std::printf(
      "[ SOAK     ] seed=%u keys=%d lines=%d steps=%d menu_checks=%d commands=%zu "
      "unexpected_commands=%d "
      "frames_broken=%d map_prompts=%d use_map_questions=%d backup_questions=%d "
      "exit_questions=%d pauses=%d\n",
      seed, keys, lines, steps, menu_checks, checked_lines, unexpected, frames_broken,
      seen[static_cast<int>(State::kMapPrompt)], seen[static_cast<int>(State::kUseMap)],
      seen[static_cast<int>(State::kContinue)], seen[static_cast<int>(State::kExit)],
      seen[static_cast<int>(State::kPause)]);
  std::fflush(stdout);
  for (State dialogue :
       {State::kMapPrompt, State::kUseMap, State::kContinue, State::kExit, State::kPause}) {
    EXPECT_GT(seen[static_cast<int>(dialogue)], 20) << "a dialogue the soak hardly reached";
  }
  EXPECT_GT(checked_lines, 50u) << "the soak ran too few commands to mean anything";
}

}  // namespace
}  // namespace keldomar::tests
