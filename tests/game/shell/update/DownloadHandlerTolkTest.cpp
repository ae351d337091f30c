#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "game/shell/update/DownloadHandlerTolk.h"
#include "platform/os/File.h"
#include "support/TestEngine.h"

namespace {

using std::filesystem::path;

std::string Content(const path& file) { return std::string(AsText(Os::ReadFile(file))); }

TEST(DownloadHandlerTolk, WritesEveryChunkIntoItsFileAndCountsIt) {
  Testing::TestEngine host;
  const path file = host.folder / "new/folder/file";
  std::vector<int> chunks;
  DownloadHandlerTolk handler(
      file, [&](int bytes) { chunks.push_back(bytes); }, 4096);
  EXPECT_EQ(handler.GetProgress(), 0);

  EXPECT_FALSE(handler.ReceiveData({}));
  EXPECT_TRUE(handler.ReceiveData(AsBytes("abc")));
  EXPECT_EQ(handler.GetProgress(), 0) << "before the length is known";
  handler.ReceiveContentLengthHeader(4);
  EXPECT_FLOAT_EQ(handler.GetProgress(), 0.75f);
  EXPECT_TRUE(handler.ReceiveData(AsBytes("de")));
  EXPECT_EQ(handler.GetProgress(), 1) << "more than was announced";
  handler.CompleteContent();

  EXPECT_THAT(chunks, testing::ElementsAre(3, 2));
  EXPECT_EQ(Content(file), "abcde");

  // A file that is there is written over, not shortened.
  DownloadHandlerTolk(file, nullptr, 4096).ReceiveData(AsBytes("AB"));
  EXPECT_EQ(Content(file), "ABcde");
}

TEST(DownloadHandlerTolk, AFullDiskFailsTheChunk) {
  Testing::TestEngine host;
  DownloadHandlerTolk handler(host.folder / "large", nullptr, 4096);
  const Bytes chunk(4096, 7);

  // A file size limit fails writes past it as a full disk does.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit unlimited = limit;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = chunk.size();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  EXPECT_TRUE(handler.ReceiveData(chunk));
  EXPECT_THROW(handler.ReceiveData(chunk), IoError);
  setrlimit(RLIMIT_FSIZE, &unlimited);
  std::signal(SIGXFSZ, previous);
}

}  // namespace
