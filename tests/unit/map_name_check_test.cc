// Which typed map names may go into a game command line.

#include "launch/map_name_check.h"

#include <gtest/gtest.h>

#include "launch/command_lines.h"

namespace keldomar {
namespace {

// One name that must be turned down, with the full text of the reason; the tests compare the whole
// sentence, so any change of wording in MapNameRefusal has to be made here too.
struct Refused {
  std::string name;
  std::string reason;
};

TEST(MapNameCheckTest, RefusesEveryNameThatCouldChangeTheLine) {
  // Printable characters are named as themselves, control and high bytes by decimal code: \x1a
  // gives 26, and \xff gives 255, not -1, so the byte has to be read as unsigned. The name with a
  // zero byte needs its explicit length 3, or the string would stop after the a. Two literals are
  // split before the b because a hex escape would otherwise take it in as another digit.
  const Refused cases[] = {
      {"a<b", "Map name cannot contain the character <"},
      {"a>b", "Map name cannot contain the character >"},
      {"a|b", "Map name cannot contain the character |"},
      {"a&b", "Map name cannot contain the character &"},
      {"a^b", "Map name cannot contain the character ^"},
      {"%PATH%", "Map name cannot contain the character %"},
      {"a!b!", "Map name cannot contain the character !"},
      {"a\"b", "Map name cannot contain the character \""},
      {"(a", "Map name cannot contain the character ("},
      {"a)", "Map name cannot contain the character )"},
      {"a;b", "Map name cannot contain the character ;"},
      {"a,b", "Map name cannot contain the character ,"},
      {"a=b", "Map name cannot contain the character ="},
      {"a`b", "Map name cannot contain the character `"},
      {"a\tb", "Map name cannot contain the character of code 9"},
      {std::string("a\0b", 3), "Map name cannot contain the character of code 0"},
      {"a\x14"
       "b",
       "Map name cannot contain the character of code 20"},
      {"a\x1a", "Map name cannot contain the character of code 26"},
      {"a\x7f", "Map name cannot contain the character of code 127"},
      {"a\xff"
       "b",
       "Map name cannot contain the character of code 255"},
      {"e1l1.map -net", "Map name cannot contain blanks"},
      {"-nosound", "Map name cannot begin with -"},
      {"/xother.con", "Map name cannot begin with /"},
      {"maps\\", "Map name cannot end with \\"},
      // The first offending character is the one named.
      {"a b>c", "Map name cannot contain blanks"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    // These names are far shorter than both limits, so the reason must be the same whichever line
    // the name is meant for.
    EXPECT_EQ(MapNameRefusal(c.name, kPatchedMapNameLimit), c.reason);
    EXPECT_EQ(MapNameRefusal(c.name, kPlainMapNameLimit), c.reason);
  }
}

TEST(MapNameCheckTest, AcceptsPlainNamesPathsAndCodePage437Letters) {
  // An empty name passes. Position matters for some characters: a dash is fine inside or at the
  // end, and slashes and backslashes may separate folders. Bytes from 128 up pass, here \x82, \x80
  // and \xfe, while 255 is refused above.
  const std::string accepted[] = {
      "",   "e1l1.map",  "E1L1.MAP", "maps\\e1l1.map", "C:\\MAPS\\X.MAP", "maps/x.map",
      "~x", "a-b_c.d~1", "x-",       "caf\x82.map",    "\xfe\x80",        "123",
  };
  for (const std::string& name : accepted) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MapNameRefusal(name, kPatchedMapNameLimit), std::nullopt);
  }
}

TEST(MapNameCheckTest, LengthLimitsKeepEachLineWithin124Characters) {
  EXPECT_EQ(kPatchedMapNameLimit, 98u);
  EXPECT_EQ(kPlainMapNameLimit, 112u);
  // A name at its limit fills the command exactly to kLongestCommandLine. The limits differ by 14,
  // so the fixed text of the patched command is 14 characters longer than that of the plain one;
  // lengthening either text means lowering its limit.
  EXPECT_EQ(PatchedMapCommand(std::string(98, 'm')).size(), kLongestCommandLine);
  EXPECT_EQ(PlainMapCommand(std::string(112, 'm')).size(), kLongestCommandLine);

  EXPECT_EQ(MapNameRefusal(std::string(98, 'm'), kPatchedMapNameLimit), std::nullopt);
  // One character more is refused, and the message quotes the limit that was passed in.
  EXPECT_EQ(MapNameRefusal(std::string(99, 'm'), kPatchedMapNameLimit),
            "Map name cannot be longer than 98 characters");
  EXPECT_EQ(MapNameRefusal(std::string(112, 'm'), kPlainMapNameLimit), std::nullopt);
  EXPECT_EQ(MapNameRefusal(std::string(113, 'm'), kPlainMapNameLimit),
            "Map name cannot be longer than 112 characters");
}

}  // namespace
}  // namespace keldomar
