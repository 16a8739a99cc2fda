#include <gtest/gtest.h>

#include "console/command_runner_posix.h"

namespace keldomar {
namespace {

TEST(InterpreterTest, ResolveTable) {
  const struct {
    std::optional<std::string> comspec;
    std::string own_path;
    std::string expected;
  } cases[] = {
      {"/usr/local/bin/mycmd", "/opt/kd/bin/keldomar", "/usr/local/bin/mycmd"},
      {"C:\\DOS\\COMMAND.COM", "", "C:\\DOS\\COMMAND.COM"},
      {std::nullopt, "/opt/kd/bin/keldomar", "/opt/kd/bin/doscmd"},
      {"", "/opt/kd/bin/keldomar", "/opt/kd/bin/doscmd"},  // empty is as good as unset
      {std::nullopt, "/keldomar", "/doscmd"},
      {std::nullopt, "", "\\COMMAND.COM"},
      {std::nullopt, "keldomar", "\\COMMAND.COM"},  // never the current directory
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comspec.value_or("(unset)") + " / " + c.own_path);
    EXPECT_EQ(ResolveInterpreter(c.comspec, c.own_path), c.expected);
  }
}

TEST(InterpreterTest, OwnPathIsThisProgram) {
  const std::string own = OwnExecutablePath();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.front(), '/');
  EXPECT_NE(own.find("unit_tests"), std::string::npos);
}

}  // namespace
}  // namespace keldomar
