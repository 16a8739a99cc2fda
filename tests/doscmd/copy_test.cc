// `copy` as the launcher's command lines use it, run through the real doscmd.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "doscmd/doscmd_run.h"
#include "doscmd/scoped_mount.h"

namespace doscmd::tests {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Output is compared whole, so the padding and the newline count. This text also marks success:
// the table test expects exit code 0 for it alone.
constexpr const char* kCopied = "        1 file(s) copied\n";
constexpr const char* kNotCopied = "        0 file(s) copied\n";

struct CopyCase {
  const char* name;
  // Maps a path relative to the test folder to the file's content. Only files are listed; a folder
  // such as "Sub" comes into being through the path "Sub/A.TXT".
  Files before;
  std::string line;
  std::string output;
  // The whole folder afterwards, not just the target, so a stray or renamed file fails the case as
  // well. Folders appear with a trailing slash and empty content, as in {"Sub/", ""}.
  Files after;
};

TEST(CopyTest, CopiesOneFileAsDosDoes) {
  const std::vector<CopyCase> cases = {
      {"plain copy",
       {{"a.txt", "abc"}},
       "copy a.txt b.txt",
       kCopied,
       {{"a.txt", "abc"}, {"b.txt", "abc"}}},
      {"replaces an existing destination whole",
       {{"a.txt", "new"}, {"b.txt", "a much longer old content"}},
       "copy a.txt b.txt",
       kCopied,
       {{"a.txt", "new"}, {"b.txt", "new"}}},
      {"mixed case on either side: the stored names are kept",
       {{"TILES000.NEW", "patched"}, {"Tiles000.Art", "original"}},
       "copy tiles000.new tiles000.art",
       kCopied,
       {{"TILES000.NEW", "patched"}, {"Tiles000.Art", "patched"}}},
      {"a new destination takes the name as typed",
       {{"TILES000.ART", "art"}},
       "copy tiles000.art tilkes000.bak",
       kCopied,
       {{"TILES000.ART", "art"}, {"tilkes000.bak", "art"}}},
      {"missing source",
       {{"tiles000.art", "art"}},
       "copy tiles000.new tiles000.art",
       std::string("File not found - tiles000.new\n") + kNotCopied,
       {{"tiles000.art", "art"}}},
      {"onto itself, in another case",
       {{"A.TXT", "abc"}},
       "copy a.txt A.txt",
       std::string("File cannot be copied onto itself\n") + kNotCopied,
       {{"A.TXT", "abc"}}},
      {"onto itself by naming its folder",
       {{"a.txt", "abc"}},
       "copy a.txt .",
       std::string("File cannot be copied onto itself\n") + kNotCopied,
       {{"a.txt", "abc"}}},
      {"destination a folder, matched without case",
       {{"a.txt", "new"}, {"Sub/A.TXT", "old"}},
       "copy a.txt sub",
       kCopied,
       {{"a.txt", "new"}, {"Sub/", ""}, {"Sub/A.TXT", "new"}}},
      {"source in a folder, DOS separator",
       {{"sub/e1l1.map", "map"}},
       "copy sub\\E1L1.MAP .",
       kCopied,
       {{"sub/", ""}, {"sub/e1l1.map", "map"}, {"e1l1.map", "map"}}},
      {"source is a folder",
       {{"sub/x", "x"}},
       "copy sub y",
       std::string("File not found - sub\n") + kNotCopied,
       {{"sub/", ""}, {"sub/x", "x"}}},
      {"destination folder missing",
       {{"a.txt", "abc"}},
       "copy a.txt nowhere\\b.txt",
       std::string("Cannot write nowhere\\b.txt - No such file or directory\n") + kNotCopied,
       {{"a.txt", "abc"}}},
      {"no file named", {}, "copy", std::string("Required parameter missing\n") + kNotCopied, {}},
      {"switches of DOS copy are accepted",
       {{"a", "1"}},
       "copy/Y a b /V",
       kCopied,
       {{"a", "1"}, {"b", "1"}}},
      {"unknown switch",
       {{"a", "1"}},
       "copy a b /Q",
       std::string("Invalid switch - /Q\n") + kNotCopied,
       {{"a", "1"}}},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    for (const auto& [name, content] : c.before) WriteFile(folder.path() / name, content);
    // The command line is passed as one argument after /C, so doscmd itself has to split it, as
    // with "copy/Y a b /V".
    const DoscmdRun run = RunDoscmd(folder.path(), {"/C", c.line});
    EXPECT_EQ(run.output, c.output);
    // No case states its exit code: it follows from the expected output, 0 for the plain success
    // message and 1 for every other text.
    EXPECT_EQ(run.exit_code, c.output == kCopied ? 0 : 1);
    EXPECT_EQ(FolderContent(folder.path()), c.after);
  }
}

TEST(CopyTest, NewFileTakesTheSourcesPermissionsUnderTheUmaskAndExistingOneKeepsItsOwn) {
  constexpr unsigned kNobody = 65534;
  const struct {
    const char* name;
    unsigned source_mode;
    std::optional<unsigned> target_mode;  // nothing: the target is new
    unsigned umask;
    // For a new target this is the source mode without set-ID and sticky bits, less the umask:
    // 0666 under 027 gives 0640, and 06777 under 022 gives 0755. For an existing target it is
    // target_mode unchanged.
    unsigned expected;
  } cases[] = {
      {"a program stays runnable", 0755, std::nullopt, 022, 0755},
      {"the umask takes bits away", 0666, std::nullopt, 027, 0640},
      // Someone else's set-user-ID program must not become one of ours.
      {"no set-ID bits", 06777, std::nullopt, 022, 0755},
      {"no sticky bit", 01777, std::nullopt, 0, 0777},
      {"an existing file keeps its mode", 0755, 0600, 022, 0600},
      {"whatever the umask", 0644, 0664, 077, 0664},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFile(folder.path() / "game", "#!/bin/sh\n", c.source_mode);
    // Only root may give a file away. Without root the source stays with the user running the
    // test, and the mode checks still apply.
    if (geteuid() == 0) {
      EXPECT_EQ(chown((folder.path() / "game").c_str(), kNobody, kNobody), 0);
    }
    // chown takes set-ID bits away: put them back.
    fs::permissions(folder.path() / "game", static_cast<fs::perms>(c.source_mode));
    // The content differs from the source's, so the checks below can tell a replaced file that
    // kept its mode from one that was never written.
    if (c.target_mode) WriteFile(folder.path() / "copy", "old", *c.target_mode);
    // The umask belongs to the process and is inherited by the doscmd it starts. It is set only
    // after the fixture files exist, so it cannot cut their modes, and put back right after the
    // run, so later cases and tests are not affected.
    const mode_t found = umask(c.umask);
    const DoscmdRun run = RunDoscmd(folder.path(), {"/C", "copy game copy"});
    umask(found);
    EXPECT_EQ(run.output, kCopied);
    // permissions() includes the set-ID and sticky bits, so a leftover 04000 would fail the
    // comparison with 0755.
    EXPECT_EQ(static_cast<unsigned>(fs::status(folder.path() / "copy").permissions()), c.expected);
    EXPECT_EQ(ReadFile(folder.path() / "copy"), "#!/bin/sh\n");
  }
}

TEST(CopyTest, LargeFileIsCopiedWhole) {
  TempFolder folder;
  std::string big;
  // The pattern repeats every 251 bytes, a prime, so it does not line up with power-of-two
  // buffers: a 4096-byte block written twice or in the wrong place would show up as different
  // bytes.
  for (int i = 0; i < 300000; ++i) big += static_cast<char>(i * 7 % 251);
  WriteFile(folder.path() / "big.art", big);
  EXPECT_EQ(RunDoscmd(folder.path(), {"/C", "copy big.art BIG.BAK"}).output, kCopied);
  EXPECT_EQ(ReadFile(folder.path() / "BIG.BAK"), big);
}

TEST(CopyTest, ReadOnlyFileIsNotReplaced) {
  constexpr unsigned kNobody = 65534;
  const struct {
    const char* name;
    // Without root both cases run with the default options.
    DoscmdOptions options;
  } cases[] = {
      // No write permission at all is DOS's read-only, which stops root as well.
      {"by its owner", {}},
      // Only root can run doscmd as another user here.
      {"by another user", geteuid() == 0 ? AsUser(kNobody) : DoscmdOptions{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // Everyone may create and rename files in the folder, so a refusal for the other user comes
    // from the 0444 mode of B.TXT and not from the folder.
    fs::permissions(folder.path(), static_cast<fs::perms>(0777));
    WriteFile(folder.path() / "a.txt", "new", 0644);
    WriteFile(folder.path() / "B.TXT", "old", 0444);
    const DoscmdRun run = RunDoscmd(folder.path(), {"/C", "copy a.txt b.txt"}, c.options);
    // The message names the destination as typed, b.txt, although the stored name is B.TXT.
    EXPECT_EQ(run.output, std::string("Access denied - b.txt\n") + kNotCopied);
    EXPECT_EQ(FolderContent(folder.path()), (Files{{"a.txt", "new"}, {"B.TXT", "old"}}));
    // The refusal must not leave the file writable either: the mode has to come through unchanged.
    EXPECT_EQ(fs::status(folder.path() / "B.TXT").permissions(), static_cast<fs::perms>(0444));
  }
}

TEST(CopyTest, ReadOnlyFolderLeavesTheOldFileWholeAndNoTemporary) {
  TempFolder folder;
  const fs::path locked = folder.path() / "locked";
  WriteFile(folder.path() / "a.txt", "new content");
  WriteFile(locked / "B.TXT", "old content");
  // Binding the folder onto itself gives it a mount of its own, which can turn read-only while the
  // rest of the test folder stays writable. B.TXT has to be written before that. Declared after
  // folder, the mount object is destroyed before it.
  ScopedMount bind(locked, locked.c_str(), nullptr, MS_BIND, nullptr);
  if (!bind.ok()) GTEST_SKIP() << "cannot make a read-only folder here (" << bind.error() << ")";
  if (!bind.RemountReadOnly()) {
    GTEST_SKIP() << "cannot make a read-only folder here (" << bind.error() << ")";
  }
  const DoscmdRun run = RunDoscmd(folder.path(), {"/C", "copy a.txt locked\\b.txt"});
  EXPECT_EQ(run.output, std::string("Access denied - locked\\b.txt\n") + kNotCopied);
  // Lists the locked folder itself, where a temporary made next to the target would be left.
  EXPECT_EQ(FolderContent(locked), (Files{{"B.TXT", "old content"}}));
}

TEST(CopyTest, FullDiskLeavesTheOldFileWholeAndNoTemporary) {
  TempFolder folder;
  const fs::path disk = folder.path() / "disk";
  fs::create_directory(disk);
  // The source is 256 KiB, four times what this file system holds, so the copy must run out of
  // space partway.
  ScopedMount tmpfs(disk, "tmpfs", "tmpfs", 0, "size=64k");
  if (!tmpfs.ok()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << tmpfs.error() << ")";
  WriteFile(folder.path() / "tiles000.new", std::string(256 * 1024, 'n'));
  // Written after the mount, since a file put there earlier would be hidden beneath the tmpfs. The
  // large source stays outside and takes none of its space.
  WriteFile(disk / "TILES000.ART", "old art");
  const DoscmdRun run = RunDoscmd(folder.path(), {"/C", "copy tiles000.new disk\\tiles000.art"});
  EXPECT_EQ(run.output, std::string("Insufficient disk space - disk\\tiles000.art\n") + kNotCopied);
  EXPECT_EQ(run.exit_code, 1);
  // The old content must survive although the new one could not be written in full, and nothing
  // else may remain beside it.
  EXPECT_EQ(FolderContent(disk), (Files{{"TILES000.ART", "old art"}}));
}

}  // namespace
}  // namespace doscmd::tests
