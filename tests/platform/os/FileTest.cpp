/*
 * Exercises files, whole-file replacement and the persistent folder on a real file system. Each
 * test works in a TempFolder of its own, so the tests share no paths, and failures are expected as
 * IoError.
 */
#include <gtest/gtest.h>

#include "platform/base/Errors.h"
#include "platform/os/File.h"
#include "platform/os/Folders.h"
#include "support/TempFolder.h"

namespace Os {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST(File, ReadsAndWritesAtPositionsAndIsPrivate) {
  const Testing::TempFolder folder;
  File(folder / "data").WriteAt(2, AsBytes("cd"));
  // Widens the permissions on purpose: opening an existing file must narrow them again, not just
  // creating one.
  fs::permissions(folder / "data", fs::perms::all);

  File file(folder / "data");
  file.WriteAt(0, AsBytes("ab"));
  Bytes bytes(8);
  // Only three bytes lie after position 1 of the four, so the count that ReadAt returns cuts the
  // buffer of 8 down.
  bytes.resize(file.ReadAt(1, bytes));
  EXPECT_EQ(AsText(bytes), "bcd");
  EXPECT_EQ(file.SizeBytes(), 4);
  EXPECT_EQ(fs::status(file.Path()).permissions(), kOwnerOnly);
}

TEST(File, RefusesALink) {
  const Testing::TempFolder folder;
  // The link dangles, so an open that followed it would create the victim.
  fs::create_symlink(folder / "victim", folder / "link");
  EXPECT_THROW(File(folder / "link"), IoError);
  EXPECT_FALSE(fs::exists(folder / "victim"));
}

TEST(File, ReplacingLeavesNothingElseBehind) {
  const Testing::TempFolder folder;
  ReplaceFile(folder / "sub/settings", AsBytes("a longer text"));
  ReplaceFile(folder / "sub/settings", AsBytes("short"));
  EXPECT_EQ(AsText(ReadFile(folder / "sub/settings")), "short");
  EXPECT_THROW(ReplaceFile(folder / "sub", AsBytes("over a folder")), IoError);
  EXPECT_THROW((void)ReadFile(folder / "missing"), IoError);
  // The two entries are sub and sub/settings; a temporary file left by the failed replacement
  // would make a third.
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder.Path()), {}), 2);
}

TEST(Folders, ThePersistentFolderIsCreatedWhereItWasSet) {
  const Testing::TempFolder folder;
  SetPersistentDataPath(folder / "a/b");
  EXPECT_EQ(PersistentDataPath(), folder / "a/b");
  EXPECT_TRUE(fs::is_directory(folder / "a/b"));
  // The path is shared by the whole process and would otherwise go on naming this test's folder.
  SetPersistentDataPath({});
}

}  // namespace
}  // namespace Os
