// Comparing files byte for byte, across more than one read's worth of bytes.

#include "prepare/same_content.h"

#include <gtest/gtest.h>

#include "action_fixture.h"

namespace keldomar {
namespace {

using tests::WriteFile;

TEST(SameContentTest, ComparesEveryByte) {
  tests::TempFolder folder;
  std::string art(200 * 1024 + 7, 'a');
  for (std::size_t i = 0; i < art.size(); ++i) art[i] = static_cast<char>(i * 31);
  std::string last_differs = art;
  last_differs.back() ^= 1;
  WriteFile("a", art);
  WriteFile("same", art);
  WriteFile("last", last_differs);
  WriteFile("shorter", art.substr(0, art.size() - 1));
  WriteFile("empty1", "");
  WriteFile("empty2", "");

  EXPECT_TRUE(SameContent("a", "same"));
  EXPECT_TRUE(SameContent("empty1", "empty2"));
  EXPECT_FALSE(SameContent("a", "last"));
  EXPECT_FALSE(SameContent("a", "shorter"));
  EXPECT_FALSE(SameContent("a", "missing"));
  EXPECT_FALSE(SameContent(".", "."));  // a folder cannot be read as a file
}

}  // namespace
}  // namespace keldomar
