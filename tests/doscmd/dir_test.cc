// `DIR` through the real doscmd, on a fixture folder made for each test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>
#include <sstream>

#include "doscmd/dir_listing.h"
#include "doscmd/doscmd_run.h"
#include "support/pty_session.h"

namespace doscmd::tests {
namespace {

namespace fs = std::filesystem;

// 24 December 2026, 13:05 UTC; the listings are read with TZ=UTC.
constexpr std::time_t kFixtureTime = 1798117500;

void SetTime(const fs::path& path) {
  const timespec times[2] = {{kFixtureTime, 0}, {kFixtureTime, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class DirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, size] :
         std::vector<std::pair<std::string, std::size_t>>{{"e1l1.map", 1234},
                                                          {"E2L1.MAP", 20},
                                                          {"DESERT.MAP", 1000000},
                                                          {"x.mapx", 5},
                                                          {"map", 3},
                                                          {".e3l1.map.tmp", 1}}) {
      WriteFile(folder_.path() / name, std::string(size, 'm'));
      SetTime(folder_.path() / name);
    }
    fs::create_directory(folder_.path() / "Maps");
    SetTime(folder_.path() / "Maps");
  }
  DoscmdRun Dir(const std::string& line) {
    return RunDoscmd(folder_.path(), {"/C", line}, WithEnv("TZ", "UTC"));
  }
  // The listing without its header and its last line (the free space, which varies).
  std::string Body(const DoscmdRun& run) {
    const std::string header = "\n Directory of " + folder_.path().string() + "\n\n";
    EXPECT_TRUE(run.output.starts_with(header)) << run.output;
    std::string body = run.output.substr(std::min(header.size(), run.output.size()));
    const std::regex free_line(R"( +[0-9]+ dir\(s\) +[0-9,]+ bytes free\n$)");
    std::smatch found;
    if (std::regex_search(body, found, free_line)) body.resize(body.size() - found.length());
    return body;
  }
  TempFolder folder_;
};

TEST_F(DirTest, LongListingShowsEntriesInDosColumnsAndTotals) {
  const DoscmdRun run = Dir("DIR");
  EXPECT_EQ(Body(run),
            "DESERT   MAP     1,000,000 12-24-26   1:05p\n"
            "e1l1     map         1,234 12-24-26   1:05p\n"
            "E2L1     MAP            20 12-24-26   1:05p\n"
            "map                      3 12-24-26   1:05p\n"
            "Maps             <DIR>     12-24-26   1:05p\n"
            "x.mapx                   5 12-24-26   1:05p\n"
            "        5 file(s)      1,001,262 bytes\n");
  EXPECT_TRUE(std::regex_search(run.output, std::regex("1 dir\\(s\\) +[0-9,]+ bytes free\n$")))
      << run.output;
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(DirTest, MatchesDosWildcardsWithoutCase) {
  struct Case {
    std::string line;
    std::string names;  // the wide listing's lines
  };
  const std::vector<Case> cases = {
      {"DIR *.MAP /W", "DESERT.MAP      e1l1.map        E2L1.MAP\n"},
      {"DIR*.MAP/W", "DESERT.MAP      e1l1.map        E2L1.MAP\n"},
      {"dir *.map /w", "DESERT.MAP      e1l1.map        E2L1.MAP\n"},
      {"DIR E?L1.MAP /W", "e1l1.map        E2L1.MAP\n"},
      {"DIR map /W", "map\n"},  // a name without extension means any extension
      {"DIR /W",
       "DESERT.MAP      e1l1.map        E2L1.MAP        map             [Maps]\n"
       "x.mapx\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const DoscmdRun run = Dir(c.line);
    const std::string body = Body(run);
    const std::size_t totals = body.rfind('\n', body.find(" file(s)"));
    EXPECT_EQ(body.substr(0, totals == std::string::npos ? 0 : totals + 1), c.names);
    EXPECT_EQ(run.exit_code, 0);
  }
}

TEST_F(DirTest, NothingMatchingSaysFileNotFound) {
  const DoscmdRun run = Dir("DIR *.XYZ /W /P");
  EXPECT_EQ(run.output, "\n Directory of " + folder_.path().string() + "\n\nFile not found\n");
  EXPECT_EQ(run.exit_code, 1);
}

TEST_F(DirTest, BadArgumentsAreRefused) {
  EXPECT_EQ(Dir("DIR /X").output, "Invalid switch - /X\n");
  EXPECT_EQ(Dir("DIR *.MAP *.CON").output, "Too many parameters\n");
}

TEST_F(DirTest, FolderNamedListsItsContent) {
  WriteFile(folder_.path() / "Maps" / "inner.map", "x");
  WriteFile(folder_.path() / "Maps" / "inner.con", "x");
  // The folder alone, or a pattern in it; the folder in any case.
  for (const std::string line : {"DIR maps /W", "DIR MAPS\\*.MAP /W"}) {
    SCOPED_TRACE(line);
    const std::string output = Dir(line).output;
    EXPECT_NE(output.find(" Directory of " + (folder_.path() / "Maps").string() + "\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("inner.map"), std::string::npos) << output;
  }
  EXPECT_EQ(Dir("DIR MAPS\\*.MAP /W").output.find("inner.con"), std::string::npos);
}

// More matches than are looked at in one go, so that some are looked at on another thread
// while the folder is still read: each is listed once, in DOS order, with its own facts.
TEST_F(DirTest, ManyMatchesAreEachListedOnceInOrderWithTheirFacts) {
  struct Made {
    std::string key;  // folded, then the name itself: the listing's order
    std::string name;
    std::string line;
  };
  std::vector<Made> made;
  std::uintmax_t bytes = 0;
  const auto make = [&](const std::string& base, const std::string& extension, std::size_t size) {
    const std::string name = base + "." + extension;
    WriteFile(folder_.path() / name, std::string(size, 'x'));
    SetTime(folder_.path() / name);
    char line[64];
    std::snprintf(line, sizeof line, "%-8s %-3s%14zu 12-24-26   1:05p", base.c_str(),
                  extension.c_str(), size);
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    made.push_back({key + '\0' + name, name, line});
    bytes += size;
  };
  for (int i = 0; i < 2500; ++i) {
    // Made out of order and in both cases: the folder's order is not the listing's.
    const int n = i * 7919 % 2500;
    char base[16];
    std::snprintf(base, sizeof base, i % 2 == 0 ? "M%04d" : "m%04d", n);
    make(base, i % 2 == 0 ? "MAP" : "map", static_cast<std::size_t>(n % 7));
    if (i % 5 == 0) WriteFile(folder_.path() / (std::string(base) + ".DAT"), "x");
  }
  make("mcase", "map", 2);  // two names alike but for case: by their bytes
  make("MCASE", "MAP", 1);
  std::sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.key < b.key; });
  std::string long_body;
  std::string wide_names;
  for (const Made& m : made) {
    long_body += m.line + "\n";
    wide_names += m.name + " ";
  }
  long_body += "     2502 file(s)" + std::string(15 - GroupDigits(bytes).size(), ' ') +
               GroupDigits(bytes) + " bytes\n";
  EXPECT_EQ(Body(Dir("DIR M*.MAP")), long_body);

  std::string wide_body = Body(Dir("DIR M*.MAP /W"));
  wide_body.resize(wide_body.rfind('\n', wide_body.find(" file(s)")) + 1);
  std::string shown;
  std::istringstream words(wide_body);
  for (std::string word; words >> word;) shown += word + " ";
  EXPECT_EQ(shown, wide_names);
}

class DirPagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 30; ++i)
      WriteFile(folder_.path() / ("m" + std::to_string(i) + ".map"), "x");
  }
  TempFolder folder_;
};

TEST_F(DirPagingTest, WithoutTerminalItDoesNotStop) {
  const DoscmdRun run = RunDoscmd(folder_.path(), {"/C", "DIR *.MAP /P"});
  EXPECT_EQ(run.output.find("Press any key"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("30 file(s)"), std::string::npos) << run.output;
}

TEST_F(DirPagingTest, InTerminalItStopsAfterEachScreen) {
  using keldomar::tests::PtyOptions;
  using keldomar::tests::PtySession;
  // A page is the terminal's height, or LINES when that is set.
  const struct {
    int rows;
    std::optional<std::string> lines;
  } cases[] = {{10, std::nullopt}, {40, "10"}, {10, "no number"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.value_or("no LINES"));
    PtyOptions options;
    options.argv = {DOSCMD_BIN, "/C", "DIR *.MAP /P"};
    options.cwd = folder_.path().string();
    options.rows = c.rows;
    if (c.lines) {
      options.set_env.emplace_back("LINES", *c.lines);
    } else {
      options.unset_env.push_back("LINES");
    }
    PtySession session(options);
    // 3 header lines and 30 entries and 2 totals: pages of 9 lines stop 3 times.
    for (int stop = 1; stop <= 3; ++stop) {
      SCOPED_TRACE("stop " + std::to_string(stop));
      // The stop's own prompt: the last one stays on screen until the next page scrolls it.
      ASSERT_TRUE(session.WaitUntil([&] {
        std::size_t prompts = 0;
        for (std::size_t at = 0;
             (at = session.output().find("Press any key", at)) != std::string::npos; ++at) {
          ++prompts;
        }
        return prompts == static_cast<std::size_t>(stop) &&
               session.RowText(session.cursor_row()) == "Press any key to continue . . .";
      })) << session.Dump();
      EXPECT_FALSE(session.exited());
      EXPECT_EQ(session.output().find("file(s)"), std::string::npos);
      session.Type(stop == 2 ? "\x1b[A" : "%");  // an arrow is one key too
    }
    EXPECT_EQ(session.WaitExit(), 0) << session.Dump();
    EXPECT_NE(session.output().find("30 file(s)"), std::string::npos);
    EXPECT_EQ(session.output().find('%'), std::string::npos) << "keys are not echoed";
    EXPECT_EQ(session.output().find("[A"), std::string::npos) << "an arrow is taken whole";
    EXPECT_EQ(session.CurrentTermios(), session.InitialTermios());
  }
}

TEST_F(DirPagingTest, CtrlCAtAStopEndsTheListing) {
  using keldomar::tests::PtyOptions;
  using keldomar::tests::PtySession;
  // Ctrl-C typed as the key, and SIGINT from elsewhere while the stop waits.
  for (const bool as_signal : {false, true}) {
    SCOPED_TRACE(as_signal ? "signal" : "key");
    PtyOptions options;
    options.argv = {DOSCMD_BIN, "/C", "DIR *.MAP /P"};
    options.cwd = folder_.path().string();
    options.rows = 10;
    options.unset_env = {"LINES"};  // the page is the terminal's height
    PtySession session(options);
    ASSERT_TRUE(session.WaitForText("Press any key to continue . . .")) << session.Dump();
    if (as_signal) {
      session.Signal(SIGINT);
    } else {
      session.Type("\x03");
    }
    EXPECT_EQ(session.WaitExit(), 1) << session.Dump();
    EXPECT_NE(session.output().find("Press any key to continue . . .^C\r\n"), std::string::npos)
        << session.output();
    EXPECT_EQ(session.output().find("Press any key", session.output().find("^C")),
              std::string::npos);
    EXPECT_EQ(session.output().find("file(s)"), std::string::npos) << session.output();
    EXPECT_EQ(session.CurrentTermios(), session.InitialTermios());
  }
}

// Ctrl-C while the listing is being written: a reader that does not keep up holds the
// write, and SIGINT then ends it; what is left is not written.
TEST(DirBreakTest, CtrlCWhileWritingEndsTheListing) {
  TempFolder folder;
  for (int i = 0; i < 3000; ++i) WriteFile(folder.path() / ("m" + std::to_string(i) + ".map"), "x");
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  posix_spawn_file_actions_addclose(&actions, ends[1]);
  const std::string program = DOSCMD_BIN;
  const std::string cwd = folder.path().string();
  const char* argv[] = {program.c_str(), "/C", "DIR *.MAP", nullptr};
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  ASSERT_EQ(
      posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  // The listing has begun (the watch for Ctrl-C is in place) and cannot end: the pipe
  // holds less than the listing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int waiting = 0;
  while ((ioctl(ends[0], FIONREAD, &waiting) == 0 && waiting == 0) &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd none{};
    poll(&none, 0, 1);
  }
  ASSERT_GT(waiting, 0);
  ASSERT_LT(fcntl(ends[0], F_GETPIPE_SZ), 3000 * 40);
  kill(pid, SIGINT);
  std::string output;
  char buffer[65536];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
  }
  close(ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_TRUE(output.ends_with("^C\n"))
      << output.substr(output.size() - std::min<std::size_t>(output.size(), 200));
  EXPECT_LT(output.size(), 3000u * 40) << "the rest of the listing was not written";
  EXPECT_EQ(output.find("file(s)"), std::string::npos);
}

}  // namespace
}  // namespace doscmd::tests
