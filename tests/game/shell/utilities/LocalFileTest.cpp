/*
 * Checks that local images reach their callbacks in turn, and that choosing a file goes through an
 * installed dialog or gives nothing.
 */
#include <gmock/gmock.h>

#include "game/shell/utilities/LocalFile.h"
#include "support/TestEngine.h"

namespace {

using namespace std::string_literals;

TEST(LocalFile, LoadsImagesInTurnAndSurvivesAFailingCallback) {
  Testing::TestEngine host;
  host.WriteAsset("first image.png", "1");
  host.WriteAsset("second.png", "2");
  std::vector<std::string> loaded;
  const auto note = [&](const auto& texture) { loaded.emplace_back(texture ? AsText(texture->file) : "none"); };

  LocalFile::LoadingLocalImages(host.folder / "built-in/first image.png", note);
  // The exception is logged as the one error counted below, and the next load still runs.
  LocalFile::LoadingLocalImages("/second.png", [](const auto&) { throw Error("oops"); });
  LocalFile::LoadingLocalImages("/second.png", note);
  LocalFile::LoadingLocalImages("second.png", note);

  ASSERT_TRUE(host.StepUntil([&] { return loaded.size() == 3; }));
  // "1" can only come from the first call, so the call that finds no picture answers ahead of it.
  EXPECT_THAT(loaded, testing::ElementsAre("none", "1", "2"));
  EXPECT_EQ(host.log.TakeErrors().size(), 1U);
}

TEST(LocalFile, AsksTheDialogWhereThereIsOne) {
  Testing::TestEngine host;
  EXPECT_EQ(LocalFile::GetFile(LocalFile::FileType::Text, "Open"), std::nullopt);

  LocalFile::LocalDialog::GetOpenFileName = [](LocalFile::OpenFileName& dialog) {
    EXPECT_EQ(dialog.filter, "Text Files(*文本文件)\0*.txt\0"s);
    EXPECT_EQ(dialog.flags, 530440);
    // Overwrites exactly eight characters, so the buffer keeps its length and `GetFile` must drop
    // the rest.
    dialog.file.replace(0, 8, "C:\\a.txt");
    return true;
  };
  EXPECT_EQ(LocalFile::GetFile(LocalFile::FileType::Text, "Open"), "C:\\a.txt");
  LocalFile::LocalDialog::GetOpenFileName = nullptr;
}

}  // namespace
