// Comparing two files of a folder by their DOS names, across more than one read's worth of
// bytes.

#include "dosfs/same_content.h"

#include <gtest/gtest.h>

#include "console/folder_port.h"
#include "support/temp_folder.h"

namespace keldomar {
namespace {

using tests::WriteFile;

TEST(SameContentTest, ComparesEveryByte) {
  tests::TempFolder folder;
  const auto& at = folder.path();
  std::string art(200 * 1024 + 7, 'a');
  for (std::size_t i = 0; i < art.size(); ++i) art[i] = static_cast<char>(i * 31);
  std::string last_differs = art;
  last_differs.back() ^= 1;
  WriteFile(at / "a", art);
  WriteFile(at / "same", art);
  WriteFile(at / "last", last_differs);
  WriteFile(at / "shorter", art.substr(0, art.size() - 1));
  WriteFile(at / "empty1", "");
  WriteFile(at / "empty2", "");

  EXPECT_EQ(dosfs::SameContent(at, "a", "same"), true);
  EXPECT_EQ(dosfs::SameContent(at, "empty1", "empty2"), true);
  EXPECT_EQ(dosfs::SameContent(at, "a", "last"), false);
  EXPECT_EQ(dosfs::SameContent(at, "a", "shorter"), false);
  EXPECT_EQ(dosfs::SameContent(at, "a", "missing"), std::nullopt);
  EXPECT_EQ(dosfs::SameContent(at, ".", "."), false);  // a folder cannot be read as a file
}

TEST(SameContentTest, FindsTheFilesInAnyCase) {
  // As a patched launch leaves them: the art and backup names in other cases.
  tests::TempFolder folder;
  WriteFile(folder.path() / "TILES000.ART", "patch 000");
  WriteFile(folder.path() / "tiles000.new", "patch 000");
  WriteFile(folder.path() / "Tilkes000.Bak", "game 000");
  EXPECT_EQ(dosfs::SameContent(folder.path(), "tiles000.art", "tiles000.new"), true);
  EXPECT_EQ(dosfs::SameContent(folder.path(), "tiles000.art", "tilkes000.bak"), false);
}

TEST(SameContentTest, TheConsoleAsksAboutTheCurrentFolder) {
  tests::TempFolder folder;
  folder.MakeCurrent();
  WriteFile("TILES006.ART", "game 006");
  WriteFile("tilkes006.bak", "game 006");
  EXPECT_EQ(CurrentFolder().SameContent("tiles006.art", "TILKES006.BAK"), true);
  EXPECT_EQ(CurrentFolder().SameContent("tiles006.art", "tiles006.new"), std::nullopt);
}

}  // namespace
}  // namespace keldomar
