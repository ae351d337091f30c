/*
 * Drives a whole resource update against a local web server and checks what it asked for, what it
 * left on disk, what it logged and what the screen said. A test publishes files on the server,
 * gets a task from `Start` and hands it to `Finish`, which steps the engine until the task is done
 * and rethrows its failure. Tests of failing downloads keep the task, wait for the retry panel,
 * mend the server and press the button before they finish. Requests, log lines and statuses are
 * removed as they are read, so a check sees only what came since the last one.
 */
#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/file.h>

#include <cstdlib>
#include <map>

#include "game/shell/GlobalData.h"
#include "game/shell/update/DownloadedRes.h"
#include "platform/codec/crypto/Crypto.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Scene.h"
#include "platform/os/Descriptor.h"
#include "platform/os/File.h"
#include "support/TestEngine.h"
#include "support/WebServer.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAreArray;
using Files = std::map<std::string, std::string>;

// `Serve` cuts this from the front of a request, so tests name files relative to it.
constexpr std::string_view kPlatformFolder = "/files/VRTLRes/gnu_linux_64/";
constexpr const char* kConfiguration = "GlobalData.ini";
constexpr const char* kBuildInfo = "v1/vfs_data/build_info.json";
constexpr const char* kBook = "v1/vfs_data/Hashs/3cd24fb0d6963f7d.json";  // Of the group "abc".
// What a first update asks for besides the assets. `Publish` gives each an empty JSON object and
// then overwrites the book, the build info and the configuration, so those three writes must come
// after the loop.
const std::vector<std::string> kRecords = {kConfiguration, "v1/vfs_data/VFSConfig.json", kBook,
                                           "v1/vfs_data/Manifests/3cd24fb0d6963f7d.json", kBuildInfo};

// The fields of `DownloadedRes` refer to objects by their names here, and `Find` looks under
// "Screen", so a renamed object must be changed in all these places. "News" serves as both the
// announcement's panel and its text.
constexpr const char* kScene = R"({"children": [
  {"name": "Screen", "Canvas": {},
   "DownloadedRes": {"_DownloadedResHintUI": "Retry", "_HintTxt": "Status", "_ProgressSlider": "Bar",
                     "_AnnouncementPanel": "News", "_AnnouncementText": "News"},
   "children": [
     {"name": "Status", "Text": {}}, {"name": "Bar", "Slider": {}}, {"name": "News", "Text": {}},
     {"name": "Retry", "DownloadedResHintUI": {}, "children": [
       {"name": "HintTxt", "Text": {}},
       {"name": "RetryBtn", "Button": {}, "children": [{"name": "Label", "Text": {}}]}]}]}]})";

/// A resource server whose files a test changes between requests.
class ResourceServer {
 public:
  /// In place of a file's content: half of a body, then the connection is cut.
  static constexpr const char* kCut = "cut";
  /// In place of a file's content: a body that goes on until the client hangs up.
  static constexpr const char* kEndless = "endless";

  // A handler that is still sending an endless body sees the flag before its next block and ends,
  // even when the client goes on reading.
  ~ResourceServer() { stopping_ = true; }

  /// In the book's order, which a map would not keep.
  template <class Assets = Files>
  void Publish(const std::string& buildId, const Assets& assets) {
    std::string entries;
    for (const auto& [path, content] : assets) {
      Put(InFolder("v1/vfs_root/") + path, content);
      const auto size = sizes.find(path);
      // An asset "a" with the content "content" becomes {"p": "a", "h": its short hash, "Size": 7,
      // "Other": 1}. A text from `sizes` brings its own leading comma, so an empty one leaves the
      // key out altogether. "Other" is a key that the updater has to tolerate.
      entries += fmt::format(R"({}{{"p": "{}", "h": "{}"{}, "Other": 1}})", entries.empty() ? "" : ",", path,
                             Codec::ShortMd5(Codec::Md5(AsBytes(content))),
                             size != sizes.end() ? size->second : fmt::format(R"(, "Size": {})", content.size()));
    }
    for (const std::string& record : kRecords) Put(InFolder(record), "{}");
    Put(InFolder(kBook), R"({"Files": [)" + entries + "]}");
    // The build info begins with a UTF-8 byte order mark, which the updater must skip before it
    // reads the JSON.
    Put(InFolder(kBuildInfo), "\xEF\xBB\xBF{\"BuildID\": \"" + buildId + "\"}");
    // This puts the configuration back to version 1.0 without additions, so a test that wants
    // another one calls `Configure` after `Publish`.
    Configure("1.0");
  }

  // `more` follows directly after the version, so a plain line such as "ClientSize=0.001" still
  // belongs to [ClientInfo], while another group needs its own heading.
  void Configure(const std::string& version, const std::string& more = {}) {
    Put(kConfiguration, "[VFS]\nDownloadedResDirName=" + folder + "\n[ClientInfo]\nVersions=" + version + "\n" + more);
  }

  /// `record`, which names the folder v1, moved into `folder`.
  [[nodiscard]] std::string InFolder(const std::string& record) const {
    // Cutting two characters keeps the slash: with the folder "res 1", "v1/vfs_root/a" becomes
    // "res 1/vfs_root/a". The configuration lies outside the folder and keeps its path.
    return record.starts_with("v1/") ? folder + record.substr(2) : record;
  }

  // Without content the path answers 404, just like one that was never put. The lock is needed
  // because the server may be answering a request meanwhile.
  void Put(const std::string& path, std::optional<std::string> content) {
    const std::lock_guard lock(mutex_);
    files_[path] = std::move(content);
  }

  std::vector<std::string> TakeRequests() {
    const std::lock_guard lock(mutex_);
    return std::exchange(requests_, {});
  }

  [[nodiscard]] std::string BaseAddress() const { return server_.BaseAddress(); }

  /// The resource folder that the configuration names.
  std::string folder = "v1";
  /// In place of the true `"Size"` of an entry, by its path: what follows its hash in the book.
  std::map<std::string, std::string> sizes;

 private:
  void Serve(const httplib::Request& request, httplib::Response& response) {
    const std::lock_guard lock(mutex_);
    // The request is recorded even when there is nothing to serve. Looking up an unknown path adds
    // an entry without content, which leads to the 404 below.
    const auto& content = files_[requests_.emplace_back(request.path.substr(kPlatformFolder.size()))];
    if (!content) {
      response.status = 404;
    } else if (*content == kCut) {
      // Eight bytes are announced and four are sent, and the false result then ends the
      // connection. The client thus sees status 200 with a body that is too short.
      response.set_content_provider(8, "text/plain",
                                    [](auto, auto, auto& sink) { return sink.write("half", 4) && false; });
    } else if (*content == kEndless) {
      // This runs after `Serve` has returned and released the lock, so it may touch nothing but
      // the atomic flag.
      response.set_chunked_content_provider("text/plain", [this](auto, auto& sink) {
        const std::string block(4096, 'x');
        return !stopping_ && sink.write(block.data(), block.size());
      });
    } else {
      response.set_content(*content, "text/plain");
    }
  }

  std::mutex mutex_;
  std::map<std::string, std::optional<std::string>> files_;
  std::vector<std::string> requests_;
  std::atomic<bool> stopping_ = false;
  // Declared last, so that the handler finds the members above already made, and so that the
  // server is destroyed before them.
  Testing::WebServer server_{[this](const auto& request, auto& response) { Serve(request, response); }};
};

class Update : public testing::Test {
 protected:
  // `GlobalData` is a single instance for the whole process, so it is reset here, or limits set by
  // one test would reach the next. The built-in list names the group "abc", whose hash is the file
  // name in `kBook`.
  Update() {
    Reflect::Register<DownloadedRes, DownloadedResHintUI>("Update");
    GlobalData::Instance() = {};
    GlobalData::Instance().ResourceServerBaseUrl = server_.BaseAddress();
    host_.WriteAsset("VFSConfig.json", R"({"Groups": [{"GroupName": "abc"}]})");
    host_.WriteAsset("Boot.scene", kScene);
    Host::Application::Current().scenes = {"Boot.scene"};
  }

  /// As a start of the application, which also ends an update that is under way.
  Host::Task<> Start() {
    // The screen is part of the scene, so the scene is loaded and stepped before its instance is
    // asked for.
    Host::Scene::Current().Load(0);
    host_.Step(2);
    return DownloadedRes::Insance()->InitAsync();
  }

  // Steps the engine until the update ends and notes each new status on the way. If the wait gives
  // up, the assertion leaves this method before `Result`, and the test goes on with a recorded
  // failure.
  void Finish(const Host::Task<>& update) {
    ASSERT_TRUE(host_.StepUntil([&] {
      // What the road says of itself; the progress display may take the line for a while in between.
      const std::string& status = Find("Status")->Get<Host::Text>()->text;
      // Comparing with the last noted status keeps a line that stands for many frames, or comes
      // back after the progress display, from being noted twice.
      if (!status.empty() && !status.starts_with("正在为你下载资源包") &&
          (statuses_.empty() || statuses_.back() != status)) {
        statuses_.push_back(status);
      }
      return update.IsDone();
    }));
    // An exception that ended the update comes out here, which the tests of refused paths and of
    // the locked folder rely on.
    update.Result();
  }

  std::vector<std::string> TakeStatuses() { return std::exchange(statuses_, {}); }

  static Host::Ref<Host::SceneObject> Find(const std::string& path) {
    return Host::Scene::Current().Find("Screen/" + path);
  }

  static std::filesystem::path Asset(const std::string& path) {
    return std::filesystem::path(GlobalData::Instance().LocalFilePath()) / "vfs_root" / path;
  }

  static std::string Content(const std::string& path) { return std::string(AsText(Os::ReadFile(Asset(path)))); }

  /// In bytes, of all the files in the test's folder, as they come and go while the update runs.
  [[nodiscard]] std::int64_t LargestFile() const {
    std::uintmax_t largest = 0;
    std::error_code gone;
    for (std::filesystem::recursive_directory_iterator it(host_.folder.Path(), gone), end; !gone && it != end;
         it.increment(gone)) {
      // A file may vanish between being listed and being measured. `file_size` then returns the
      // largest possible number, so the value counts only if no error was set, and the error is
      // cleared so that one lost file does not end the walk.
      const std::uintmax_t bytes = it->is_regular_file(gone) ? it->file_size(gone) : 0;
      if (!gone) largest = std::max(largest, bytes);
      gone.clear();
    }
    return static_cast<std::int64_t>(largest);
  }

  /// Steps until `error` has been logged for three attempts and the retry panel is up.
  void AwaitPanelAfterThree(const std::string& error, std::int64_t bytesAtMost) {
    std::size_t attempts = 0;
    // Without a limit the body would fill the disk; the wait gives up long before that.
    ASSERT_TRUE(host_.StepUntil([&] {
      attempts += std::ranges::count_if(host_.log.TakeErrors(), testing::Matches(HasSubstr(error)));
      // The log is emptied at each step, so the attempts add up across steps. The second condition
      // ends the wait once a file has grown to more than four times the limit, and the checks
      // below then fail.
      return (attempts == 3 && Find("Retry")->IsActive()) || LargestFile() > 4 * bytesAtMost;
    }));
    EXPECT_EQ(attempts, 3U);
    EXPECT_LE(LargestFile(), bytesAtMost);
    // The bytes of the failed attempts must have been taken out of the progress again, or the
    // retry would count them twice.
    EXPECT_EQ(DownloadedRes::Insance()->CurrentDownloadedResSize, 0);
  }

  Testing::TestEngine host_;
  ResourceServer server_;
  std::vector<std::string> statuses_;
};

TEST_F(Update, FetchesEverythingOnceAndThenOnlyWhatDiffers) {
  // Covers a path with a space and non-ASCII characters, an empty file, and three times as many
  // small files as there are processors, so that downloads also have to queue.
  Files assets = {{"特效/a b.txt", std::string(100'000, 'x')}, {"empty", ""}};
  for (int i = 0; i < 3 * Host::Application::ProcessorCount(); ++i) assets[std::to_string(i)] = "content";
  server_.Publish("1", assets);
  Finish(Start());
  std::vector<std::string> everything = kRecords;
  for (const auto& [path, content] : assets) {
    everything.push_back("v1/vfs_root/" + path);
    EXPECT_EQ(Content(path), content);
  }
  // The match is by count too, so a file that was fetched twice would fail it.
  EXPECT_THAT(server_.TakeRequests(), UnorderedElementsAreArray(everything));
  EXPECT_THAT(TakeStatuses(), ElementsAre("获取配置信息...", "检查是否更新...", "获取需要更新的资源..."));
  EXPECT_THAT(host_.log.TakeMessages(),
              Contains("完成!!!" + server_.BaseAddress() + std::string(kPlatformFolder.substr(1)) + kConfiguration));
  EXPECT_EQ(DownloadedRes::Insance()->CurrentDownloadedResSize, DownloadedRes::Insance()->SumDownloadedResSize);
  EXPECT_FALSE(Find("News")->IsActive());

  // The build ID is still "1", so the update ends after reading it and asks for neither the book
  // nor any asset.
  Finish(Start());
  EXPECT_THAT(server_.TakeRequests(), ElementsAre(kConfiguration, kBuildInfo));
  EXPECT_THAT(TakeStatuses(), ElementsAre("获取配置信息...", "检查是否更新..."));

  // "changed" has seven bytes like "content", so the difference shows in the hash and not in the
  // size.
  assets["1"] = "changed";
  server_.Publish("2", assets);
  // The configuration holds a backslash and an n, two characters, which the screen must turn into
  // a line break.
  server_.Configure("1.0", "[Announcement]\nAnnouncementText=one\\ntwo");
  Finish(Start());
  EXPECT_THAT(server_.TakeRequests(), Contains(testing::StartsWith("v1/vfs_root/")).Times(1));
  EXPECT_EQ(Content("1"), "changed");
  EXPECT_TRUE(Find("News")->IsActive());
  EXPECT_EQ(Find("News")->Get<Host::Text>()->text, "one\ntwo");
}

// A space has to be sent as %20, and the percent sign of "a%20b" as %25, or the server would look
// for a folder "a b". The requests are compared in the decoded form that httplib hands to `Serve`.
TEST_F(Update, ReachesAResourceFolderWhoseNameMustBeEscaped) {
  for (const std::string folder : {"res 1", "a%20b"}) {
    SCOPED_TRACE(folder);
    GlobalData::Instance() = {};
    GlobalData::Instance().ResourceServerBaseUrl = server_.BaseAddress();
    server_.folder = folder;
    // The folder's name is also build ID and content, so the second round cannot pass with what
    // the first one left on disk.
    server_.Publish(folder, Files{{"a", folder}});
    Finish(Start());
    EXPECT_EQ(Content("a"), folder);
    EXPECT_THAT(server_.TakeRequests(), Contains(folder + "/vfs_root/a"));
  }
}

TEST_F(Update, NoEntryCanNameTheFileThatAnotherArrivesIn) {
  // The first is small, so that it is in place while the second still arrives.
  const std::vector<std::pair<std::string, std::string>> assets = {{"t.txt.unchecked", "small"},
                                                                   {"t.txt", std::string(4'000'000, 'x')}};
  // If "t.txt" were received under the name "t.txt.unchecked" beside its target, it would
  // overwrite the small asset. A vector keeps the small one first in the book, where a `Files` map
  // would sort "t.txt" ahead of it.
  server_.Publish("1", assets);
  Finish(Start());
  for (const auto& [path, content] : assets) {
    ASSERT_TRUE(std::filesystem::exists(Asset(path))) << path;
    EXPECT_EQ(Content(path), content) << path;
  }
  server_.TakeRequests();
  Finish(Start());
  EXPECT_THAT(server_.TakeRequests(), ElementsAre(kConfiguration, kBuildInfo));
}

// A configured version that is not the client's own leads to the package instead of the assets:
// two requests in all, the configuration and the package, and no look at the build info.
TEST_F(Update, HandsOverThePackageOfAnotherVersion) {
  server_.Configure("2.0");
  server_.Put("APKS/2.0/Vortella.apk", "package");

  Finish(Start());

  EXPECT_EQ(Content("APKS/2.0/Vortella.apk"), "package");
  EXPECT_THAT(host_.log.TakeMessages(),
              Contains(testing::AllOf(HasSubstr("InstallApk"), HasSubstr(Asset("APKS/2.0/Vortella.apk").string()))));
  EXPECT_EQ(server_.TakeRequests().size(), 2U);
  EXPECT_THAT(TakeStatuses(), ElementsAre("获取配置信息...", "正在下载最新客户端..."));
}

// The groups are needed to go on, so without the built-in list the update logs one error and ends
// without an exception, although the server has everything ready.
TEST_F(Update, WithoutItsBuiltInGroupsEndsAfterTheConfiguration) {
  server_.Publish("1", {{"a", "content"}});
  std::filesystem::remove(host_.folder / "built-in/VFSConfig.json");
  Finish(Start());
  EXPECT_THAT(host_.log.TakeErrors(), ElementsAre("Load VFS config failed!"));
  EXPECT_THAT(server_.TakeRequests(), ElementsAre(kConfiguration));
}

TEST_F(Update, OnePressRetriesEveryFailedDownload) {
  const struct {
    std::optional<std::string> served;
    const char* error;
  } failures[] = {{std::nullopt, "file not found from web :http://"},
                  {ResourceServer::kCut, "[200]Failed to download file from web: http://"},
                  {"swapped", "hash"}};
  // Two files fail side by side where there are two processors, which makes 2 * 3 = 6 logged
  // errors before the panel. On a single processor there is one file and three errors.
  const std::size_t atOnce = std::min(2, Host::Application::ProcessorCount());
  for (const auto& [served, error] : failures) {
    SCOPED_TRACE(error);
    Files assets;
    while (assets.size() < atOnce) assets[std::to_string(assets.size())] = error;
    server_.Publish(error, assets);
    // The book already holds the hash and size of the true content, so only the served body
    // changes here. That is how "swapped" arrives completely and still fails on its hash.
    for (const auto& [path, content] : assets) server_.Put("v1/vfs_root/" + path, served);

    const Host::Task<> update = Start();
    // Each call counts from zero, so the same wait serves for the first failure and for the one
    // after a press.
    const auto awaitPanel = [&] {
      std::size_t attempts = 0;
      return host_.StepUntil([&] {
        attempts += std::ranges::count_if(host_.log.TakeErrors(), testing::Matches(HasSubstr(error)));
        return attempts == 3 * atOnce;
      }) && Find("Retry")->IsActive();
    };
    ASSERT_TRUE(awaitPanel());
    EXPECT_EQ(Find("Retry/HintTxt")->Get<Host::Text>()->text, "网络链接错误!");
    EXPECT_EQ(Find("Retry/RetryBtn/Label")->Get<Host::Text>()->text, "重试");
    // From the second round on, the round before has left this file with other content, so it must
    // also be gone when its replacement fails.
    EXPECT_FALSE(std::filesystem::exists(Asset("0")));
    EXPECT_EQ(DownloadedRes::Insance()->CurrentDownloadedResSize, 0);

    // A press while the files still fail brings the panel back, and then nothing is tried until the next press.
    Find("Retry/RetryBtn")->Get<Host::Button>()->Click();
    ASSERT_TRUE(awaitPanel());
    // Empties the log, so that a message about an asset in the next three steps could only come
    // from an attempt that nobody asked for.
    host_.log.TakeMessages();
    host_.Step(3);
    EXPECT_THAT(host_.log.TakeMessages(), Not(Contains(HasSubstr("vfs_root"))));

    server_.Publish(error, assets);
    Find("Retry/RetryBtn")->Get<Host::Button>()->Click();
    Finish(update);
    EXPECT_EQ(Content("0"), error);
    EXPECT_FALSE(Find("Retry")->IsActive());
  }
}

TEST_F(Update, StopsABodyThatGoesOnPastItsSize) {
  // An asset may grow to its listed size plus the slack, 1000 + 3000 = 4000 bytes, while a record
  // has no listed size and stops at 10'000. The error texts below spell out these sums and must
  // change with them.
  constexpr std::int64_t kAssetBytes = 1000;
  constexpr std::int64_t kSlackBytes = 3000;
  constexpr std::int64_t kRecordBytes = 10'000;
  GlobalData::Instance().MaxRecordBytes = kRecordBytes;
  GlobalData::Instance().DownloadSlackBytes = kSlackBytes;
  const Files assets = {{"a", std::string(kAssetBytes, 'a')}};
  // The asset first: once it is in place, no later start asks for it again.
  const struct {
    const char* endless;
    std::int64_t limit;
    std::string error;
  } cases[] = {{"v1/vfs_root/a", kAssetBytes + kSlackBytes, "a --> The file is longer than 4000 bytes."},
               {kConfiguration, kRecordBytes, "GlobalData.ini --> The file is longer than 10000 bytes."}};
  for (const auto& [endless, limit, error] : cases) {
    SCOPED_TRACE(endless);
    server_.Publish("1", assets);
    // Comes after `Publish`, which would otherwise replace the endless body, as the second call
    // below does on purpose.
    server_.Put(endless, ResourceServer::kEndless);
    const Host::Task<> update = Start();
    AwaitPanelAfterThree(error, limit);

    server_.Publish("1", assets);
    Find("Retry/RetryBtn")->Get<Host::Button>()->Click();
    Finish(update);
    EXPECT_EQ(Content("a"), assets.at("a"));
  }
}

TEST_F(Update, TakesARightBodyWhateverItsEntrySaysOfItsSize) {
  const Files assets = {{"missing", "four"}, {"zero", "four"}, {"negative", "four"},
                        {"short", "four"},   {"long", "four"}, {"huge", "four"}};
  // The hash decides whether the four bytes are right, and the size merely limits how much is
  // read. The last value is the largest signed 64-bit number, to which no slack can be added
  // without overflow.
  server_.sizes = {{"missing", ""},
                   {"zero", R"(, "Size": 0)"},
                   {"negative", R"(, "Size": -4)"},
                   {"short", R"(, "Size": 3)"},
                   {"long", R"(, "Size": 4000)"},
                   {"huge", R"(, "Size": 9223372036854775807)"}};
  server_.Publish("1", assets);
  Finish(Start());
  for (const auto& [path, content] : assets) EXPECT_EQ(Content(path), content) << path;
  // The errors of a body that was stopped for its length contain this arrow.
  EXPECT_THAT(host_.log.TakeErrors(), Not(Contains(HasSubstr("-->"))));
}

TEST_F(Update, StopsAnEndlessPackageNotFarPastItsConfiguredSize) {
  GlobalData::Instance().DownloadSlackBytes = 3000;
  // The size counts in millions of bytes: 0.001 stands for 1000, and with the slack of 3000 the
  // limit is 4000. The package of 3500 below lies between the two.
  server_.Configure("2.0", "ClientSize=0.001\n");
  server_.Put("APKS/2.0/Vortella.apk", ResourceServer::kEndless);
  const Host::Task<> update = Start();
  AwaitPanelAfterThree("Vortella.apk --> The file is longer than 4000 bytes.", 4000);

  // A package a little longer than the configured size still arrives.
  const std::string package(3500, 'p');
  server_.Put("APKS/2.0/Vortella.apk", package);
  Find("Retry/RetryBtn")->Get<Host::Button>()->Click();
  Finish(update);
  EXPECT_EQ(Content("APKS/2.0/Vortella.apk"), package);
}

TEST_F(Update, LeavesADataFolderThatAnotherProcessHoldsUntouched) {
  server_.Publish("1", {{"a", "content"}});
  const std::filesystem::path root = GlobalData::Instance().LocalFilePath();
  // No update has run yet, so the folder must be made before the lock file can be opened in it.
  std::filesystem::create_directories(root);
  const std::filesystem::path lock = root / "in-use.lock";
  {
    // Another process's lock on the folder, which `flock` takes as this test's file holds it.
    const Os::Descriptor other(open(lock.c_str(), O_RDWR | O_CREAT, 0600));
    ASSERT_EQ(flock(other.Number(), LOCK_EX | LOCK_NB), 0);
    try {
      Finish(Start());
      ADD_FAILURE() << "The update ran beside another process.";
    } catch (const IoError& error) {
      EXPECT_THAT(error.what(), HasSubstr(root.string() + " is in use by another client."));
    }
    // The lock is tried before anything else: no request has gone out, and the folder holds
    // nothing but the lock file.
    EXPECT_THAT(server_.TakeRequests(), ElementsAre());
    std::vector<std::filesystem::path> inside(std::filesystem::directory_iterator(root), {});
    EXPECT_THAT(inside, ElementsAre(lock));
  }

  Finish(Start());
  EXPECT_EQ(Content("a"), "content");
  // Whoever comes now finds the folder held, for as long as this process runs.
  EXPECT_EQ(std::system(("flock --nonblock --conflict-exit-code 3 " + lock.string() + " true").c_str()) >> 8, 3);
}

TEST_F(Update, OneThatWasCutShortIsCompletedAtTheNextStart) {
  server_.Publish("1", {{"a", "arrives"}, {"b", "arrives later"}});
  server_.Put("v1/vfs_root/b", ResourceServer::kCut);
  Start();
  // Waits for both: "b" has used up its attempts and "a" is in place. Starting again earlier could
  // leave "a" to be fetched a second time.
  ASSERT_TRUE(host_.StepUntil([&] { return Find("Retry")->IsActive() && std::filesystem::exists(Asset("a")); }));

  server_.Put("v1/vfs_root/b", "arrives later");
  server_.TakeRequests();
  Finish(Start());

  // The build ID is unchanged, yet the update goes on because it had not finished. The book and
  // the other records are not fetched again, and neither is "a".
  EXPECT_THAT(server_.TakeRequests(), ElementsAre(kConfiguration, kBuildInfo, "v1/vfs_root/b"));
  EXPECT_EQ(Content("b"), "arrives later");
}

TEST_F(Update, RefusesPathsThatLeaveThePackage) {
  const std::string absolute = host_.folder / "escaped";
  // One path climbs out with dots and the other is absolute. Each is tried as an asset in the book
  // and then as the version, which becomes part of the package's path.
  for (const std::string& path : {std::string("a/../../../../../escaped"), absolute}) {
    server_.Publish(path, {{path, "evil"}});
    EXPECT_THROW(Finish(Start()), FormatError) << path;
    server_.Configure(path);
    EXPECT_THROW(Finish(Start()), FormatError) << path;
  }
  // The refusal comes before the download, so the server never sees such a path.
  EXPECT_THAT(server_.TakeRequests(), Not(Contains(HasSubstr("escaped"))));
  EXPECT_FALSE(std::filesystem::exists(absolute));
}

TEST_F(Update, ShowsItsProgressInDecimalUnits) {
  // Units go by thousands and are cut, not rounded: 1999 bytes show as 1KB. GB is the largest, so
  // 2.5 million millions show as 2500GB.
  for (const auto& [bytes, text] : std::map<std::int64_t, std::string>{
           {-5, "-5B"}, {999, "999B"}, {1999, "1KB"}, {999'999'999, "999MB"}, {2'500'000'000'000, "2500GB"}}) {
    EXPECT_EQ(DownloadedRes::ByteToUnit(bytes), text);
  }

  // The update and the screen's own tasks are stopped first, or they would change the numbers that
  // are set by hand below.
  Start().Stop();
  DownloadedRes& screen = *DownloadedRes::Insance();
  screen.OwnedTasks().StopAll();
  screen.SumDownloadedResSize = 2'000'000;
  screen.On_ReceiveDataEvent(1500);
  screen.StartRoutine(screen.IEDownloadSpeedUpdate());
  host_.Step(61);

  // 1500 of 2'000'000 bytes puts the slider at 0.00075, and both the amount and the speed are cut
  // to 1KB. The speed counter starts from zero again once it has been shown.
  EXPECT_EQ(screen._HintTxt->text, "正在为你下载资源包 1KB/2MB  当前下载速度 1KB/s");
  EXPECT_FLOAT_EQ(screen._ProgressSlider->Value(), 0.00075f);
  EXPECT_EQ(screen.CurrentDownloadSpeed, 0);
}

}  // namespace
