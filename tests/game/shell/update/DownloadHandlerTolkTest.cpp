/*
 * Feeds chunks to a `DownloadHandlerTolk` by hand, without a network, and checks the file, the
 * progress and the reported sizes. It covers the normal course, a size limit and a disk that
 * accepts no more.
 */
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
  // The folders do not exist yet, so the handler has to create them.
  const path file = host.folder / "new/folder/file";
  std::vector<int> chunks;
  DownloadHandlerTolk handler(
      file, [&](int bytes) { chunks.push_back(bytes); }, 4096);
  EXPECT_EQ(handler.GetProgress(), 0);

  // An empty chunk is refused and not reported: `chunks` holds just 3 and 2 at the end.
  EXPECT_FALSE(handler.ReceiveData({}));
  EXPECT_TRUE(handler.ReceiveData(AsBytes("abc")));
  EXPECT_EQ(handler.GetProgress(), 0) << "before the length is known";
  handler.ReceiveContentLengthHeader(4);
  // 3 of 4 bytes. The next chunk makes it 5 of 4, which is capped at 1.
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

TEST(DownloadHandlerTolk, RefusesWhatWouldPassItsLimit) {
  Testing::TestEngine host;
  const path file = host.folder / "file";
  std::vector<int> chunks;
  DownloadHandlerTolk handler(
      file, [&](int bytes) { chunks.push_back(bytes); }, 4096, 5);
  EXPECT_TRUE(handler.ReceiveData(AsBytes("abc")));
  EXPECT_FALSE(handler.Overflowed());
  // 3 + 3 bytes would pass the limit of 5. The chunk is refused whole: its first two bytes, which
  // would still fit, are not written, and the callback is not run.
  EXPECT_FALSE(handler.ReceiveData(AsBytes("def")));
  EXPECT_TRUE(handler.Overflowed());
  handler.CloseStream();
  EXPECT_EQ(Content(file), "abc");
  EXPECT_THAT(chunks, testing::ElementsAre(3));
}

/// Fails writes to files past `bytes`, as a full disk does, for as long as it lives.
class FileSizeLimit {
 public:
  // By default a write past the limit raises SIGXFSZ, which ends the process. With the signal
  // ignored, the write fails with an error instead, so this must come before the limit is set.
  explicit FileSizeLimit(rlim_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Lowers only the soft limit. A process may raise that again up to the hard one, which the
    // destructor relies on.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes first; with the signal handling restored before it, a write in between could
    // end the process.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }

  // A copy would restore the old limit when it dies, while the original is still meant to hold it
  // down.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int);
};

TEST(DownloadHandlerTolk, AFullDiskFailsTheChunk) {
  Testing::TestEngine host;
  DownloadHandlerTolk handler(host.folder / "large", nullptr, 4096);
  const Bytes chunk(4096, 7);

  // Nothing is reported while the limit holds, since the report may go to a file too.
  bool fitted = false;
  bool refused = false;
  {
    // The limit equals one chunk, so the first write just fits and the second starts at the limit
    // and fails.
    const FileSizeLimit full(chunk.size());
    fitted = handler.ReceiveData(chunk);
    try {
      handler.ReceiveData(chunk);
    } catch (const IoError&) {
      refused = true;
    }
  }
  EXPECT_TRUE(fitted);
  EXPECT_TRUE(refused);
}

}  // namespace
