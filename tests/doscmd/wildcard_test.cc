#include "dosfs/wildcard.h"

#include <gtest/gtest.h>

namespace dosfs {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(MatchesWildcardTest, MatchesNameAndExtensionEachOnItsOwn) {
  const WildcardCase cases[] = {
      {"*.MAP", "e1l1.map", true},      {"*.MAP", "E1L1.MAP", true},
      {"*.MAP", "x.mapx", false},       {"*.MAP", "map", false},
      {"*.MAP", "a.b.map", true},                              // the extension follows the last dot
      {"*.MAP", "e1l1.map.bak", false}, {"*.*", "map", true},  // a star matches an empty extension
      {"*.*", "E1L1.MAP", true},        {"*", "map", true},
      {"*", "e1l1.map", false},  // no dot in the pattern: no extension
      {"E?L1.MAP", "e1l1.map", true},   {"E?L1.MAP", "el1.map", false},
      {"E1L1?.MAP", "E1L1.MAP", true},  // a trailing ? may match nothing
      {"??.MAP", "ABC.MAP", false},     {"E1*.M?P", "e1l8.mop", true},
      {"e1l1.map", "E1L1.MAP", true},   {"e1l1.map", "e1l2.map", false},
      {"*1*.*", "e1l1.map", true},      {"tiles000.*", "TILES000.NEW", true},
  };
  for (const WildcardCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches);
  }
}

TEST(MatchesWildcardTest, ManyStarsStayFast) {
  // A pattern that makes a naive backtracking matcher take exponential time.
  const std::string name(200, 'a');
  EXPECT_FALSE(MatchesWildcard(std::string(60, '*') + "b.*", name + ".x"));
}

TEST(HasWildcardTest, FindsStarsAndQuestionMarks) {
  EXPECT_TRUE(HasWildcard("*.MAP"));
  EXPECT_TRUE(HasWildcard("E?L1"));
  EXPECT_FALSE(HasWildcard("E1L1.MAP"));
}

}  // namespace
}  // namespace dosfs
