#include "dosfs/name_folding.h"

#include <gtest/gtest.h>

namespace dosfs {
namespace {

TEST(NameFoldingTest, FoldsAsciiLettersOnly) {
  // The neighbours of the letter ranges, and bytes a Latin-1 locale would fold.
  EXPECT_EQ(FoldName("e1l1.map"), "E1L1.MAP");
  EXPECT_EQ(FoldName("`az{@AZ["), "`AZ{@AZ[");
  EXPECT_EQ(FoldName("caf\xe9\xff"), "CAF\xe9\xff");
}

TEST(NameFoldingTest, SameNameIgnoresOnlyTheCaseOfAsciiLetters) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"tiles000.art", "TILES000.ART", true},
      {"Tiles000.Art", "tILES000.aRT", true},
      {"tiles000.art", "tiles000.ar", false},
      {"\xe9.map", "\xc9.map", false},  // not folded, whatever the locale
      {"é.map", "É.map", false},
      {"`", "@", false},
      {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(SameName(c.a, c.b), c.same);
  }
}

}  // namespace
}  // namespace dosfs
