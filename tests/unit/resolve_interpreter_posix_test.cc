/*
 * Checks how the command interpreter is chosen. ResolveInterpreter tries a non-empty comspec, then
 * doscmd in the program's own folder, then the folders of the search path in order, and falls back
 * to \COMMAND.COM. That fallback value is also what makes MissingInterpreterNote produce its text.
 * The lookups run against a made-up set of programs, while OwnExecutablePath is asked about the
 * running test itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "console/command_runner_posix.h"

namespace keldomar {
namespace {

TEST(ResolveInterpreterTest, ComspecThenBesideThenPath) {
  // The programs that exist on the pretend system.
  const std::set<std::string> programs = {"/opt/kd/bin/doscmd", "/usr/bin/doscmd",
                                          "/home/p/tools/doscmd"};
  const ProgramCheck exists = [&](const std::string& path) { return programs.count(path) > 0; };
  // A comspec is taken as it is: neither value used here is in the set of programs. The folder
  // /home/p/tools/ must not yield a double slash, or the lookup in the set would fail.
  const struct {
    std::optional<std::string> comspec;
    std::string own_path;
    std::string search_path;
    std::string expected;
  } cases[] = {
      {"/usr/local/bin/mycmd", "/opt/kd/bin/keldomar", "/usr/bin", "/usr/local/bin/mycmd"},
      {"C:\\DOS\\COMMAND.COM", "", "", "C:\\DOS\\COMMAND.COM"},
      {std::nullopt, "/opt/kd/bin/keldomar", "/usr/bin", "/opt/kd/bin/doscmd"},
      {"", "/opt/kd/bin/keldomar", "", "/opt/kd/bin/doscmd"},  // empty is as good as unset
      // Installed alone: the first doscmd on PATH.
      {std::nullopt, "/usr/local/bin/keldomar", "/bin:/home/p/tools/:/usr/bin",
       "/home/p/tools/doscmd"},
      {std::nullopt, "", "/usr/bin", "/usr/bin/doscmd"},
      // Never the current directory: empty and relative PATH entries are passed over.
      {std::nullopt, "/usr/local/bin/keldomar", ":.:tools:bin", "\\COMMAND.COM"},
      {std::nullopt, "keldomar", "", "\\COMMAND.COM"},
      {std::nullopt, "/keldomar", "/nowhere", "\\COMMAND.COM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comspec.value_or("(unset)") + " / " + c.own_path + " / " + c.search_path);
    EXPECT_EQ(ResolveInterpreter(c.comspec, c.own_path, c.search_path, exists), c.expected);
  }
}

TEST(ResolveInterpreterTest, OnlyNoInterpreterAtAllGetsTheNote) {
  EXPECT_NE(MissingInterpreterNote("\\COMMAND.COM").find("doscmd"), std::string::npos);
  EXPECT_EQ(MissingInterpreterNote("/usr/bin/doscmd"), "");
  // A comspec that leads nowhere gets no note, since the note depends on the fallback path.
  EXPECT_EQ(MissingInterpreterNote("/no/such/comspec"), "");
}

TEST(ResolveInterpreterTest, OwnPathIsThisProgram) {
  const std::string own = OwnExecutablePath();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.front(), '/');
  // Holds as long as the test binary, or a folder above it, has unit_tests in its name.
  EXPECT_NE(own.find("unit_tests"), std::string::npos);
}

}  // namespace
}  // namespace keldomar
