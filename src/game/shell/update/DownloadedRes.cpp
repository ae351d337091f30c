// What the update fetches, and in which order. DownloadedResTransfer.cpp has how one file is fetched.

#include "game/shell/update/DownloadedRes.h"

#include <algorithm>
#include <set>

#include "game/shell/GlobalData.h"
#include "game/shell/update/DataFolderClaim.h"
#include "platform/app/PackageLayout.h"
#include "platform/codec/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/http/Request.h"
#include "platform/os/File.h"

namespace {

using std::filesystem::path;

constexpr const char* kConfigurationFile = "GlobalData.ini";
constexpr const char* kGroupsFile = "VFSConfig.json";
constexpr const char* kBuildInfoFile = "build_info.json";

/// No file is as large as this, and a sum of such sizes cannot overflow.
constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 36;

path LocalPath(std::string_view folder, std::string_view name) {
  return path(GlobalData::Instance().LocalFilePath()) / folder / name;
}

std::string Address(std::string_view folder, std::string_view name) {
  return GlobalData::Instance().DownloadedResURLDirName() + "/" + Http::EscapePath((path(folder) / name).string());
}

std::optional<VFSConfig> BuiltInGroups() {
  const path file = Host::Application::Current().builtInFolder / kGroupsFile;
  if (!std::filesystem::exists(file)) return std::nullopt;
  return VFSConfig::Parse(AsText(Os::ReadFile(file)));
}

/// The most that a download of a file of `bytes`, as the server gives its size, may bring.
std::int64_t WithSlack(std::int64_t bytes) {
  // A negative size counts as 0, and each term is at most 2^36, so the sum stays within 2^37.
  return std::clamp<std::int64_t>(bytes, 0, kMaxFileBytes) +
         std::clamp<std::int64_t>(GlobalData::Instance().DownloadSlackBytes, 0, kMaxFileBytes);
}

// A missing file is stale without being hashed. Any other is read from disk for its hash, so
// damage shows even when the size is right.
bool IsStale(const FilesHashBook::FileHash& file) {
  const path local = LocalPath(App::kAssetsFolder, file.p);
  return !std::filesystem::is_regular_file(local) || Codec::ShortMd5(Codec::Md5OfFile(local)) != file.h;
}

}  // namespace

Host::Ref<DownloadedRes> DownloadedRes::Insance() {
  if (!_Insance) _Insance = Host::Scene::Current().FindFirst<DownloadedRes>();
  return _Insance;
}

void DownloadedRes::OnStart() {
  _ProgressSlider->SetValue(0);
  _AnnouncementPanel->SetActive(false);
}

// The order matters: the folder is claimed before anything is written to it, and the configuration
// is read before its version and announcement are used.
Host::Task<> DownloadedRes::InitAsync() {
  ClaimDataFolder(GlobalData::Instance().LocalFilePath());
  co_await ReadConfiguration();
  StartRoutine(IEDownloadSpeedUpdate());
  // Any difference counts, higher or lower. The resources are then left alone in this run.
  if (GlobalData::Instance().ClientVersion != Host::Application::Current().version) {
    co_await UpdateApplication();
    co_return;
  }
  ShowAnnouncement();
  const std::optional<VFSConfig> groups = BuiltInGroups();
  if (!groups) {
    Host::Log::Error("Load VFS config failed!");
    co_return;
  }
  const bool changed = co_await IsUpdateConfigAsync();
  // The books are read even when the build is unchanged, so a resource that was lost or damaged on
  // the device is still found and fetched again.
  Files files = co_await ReadHashBooks(*groups, changed);
  co_await DownloadStale(std::move(files));
  // `IEDownloadSpeedUpdate` loops without end and has to be stopped from outside.
  StopRoutines();
}

// An earlier copy never stands in for the server's: the download removes it and ends only when a
// new one has arrived. The size limit is the one in force before `Init` reads the new text.
Host::Task<> DownloadedRes::ReadConfiguration() {
  GlobalData& data = GlobalData::Instance();
  const path local = path(data.LocalFilePath()) / kConfigurationFile;
  _HintTxt->text = "获取配置信息...";
  co_await DownloadFileAsync(data.DownloadedResURL() + "/" + kConfigurationFile, local, kNoTimeout, kRetries,
                             {.maxBytes = data.MaxRecordBytes});
  const std::string text = co_await LoadTextFromStreamingAssetsAsync(local);
  data.Init(text);
}

Host::Task<> DownloadedRes::UpdateApplication() {
  GlobalData& data = GlobalData::Instance();
  // The version becomes a folder in the local path and in the address, so this check has to come
  // before either is built.
  RequireContainedPath(data.ClientVersion);
  const std::string package = "APKS/" + data.ClientVersion + "/Vortella.apk";
  const path local = std::filesystem::absolute(LocalPath(App::kAssetsFolder, package));
  _HintTxt->text = "正在下载最新客户端...";
  // Starts the count anew, so that the bytes of the configuration do not show as part of the
  // package.
  PlanDownloads(data.ClientSize);
  co_await DownloadFileAsync(data.DownloadedResURL() + "/" + Http::EscapePath(package), local, kNoTimeout, kRetries,
                             {.maxBytes = WithSlack(data.ClientSize)});

  Host::AndroidBridge& android = *Host::Application::Current().android;
  const auto activity = android.CurrentActivity();
  android.Call(*android.Create("com.mendo.vrtl.MainActivity"), "InstallApk", {activity, local.string()});
}

void DownloadedRes::ShowAnnouncement() {
  const std::string& announcement = GlobalData::Instance().AnnouncementText;
  if (announcement.empty()) return;
  _AnnouncementPanel->SetActive(true);
  _AnnouncementText->text = announcement;
}

// Compares the build of the local record with the server's. A local record that is missing or
// unreadable counts as a change, as on a first run or after `ReadHashBooks` was interrupted.
Host::Task<bool> DownloadedRes::IsUpdateConfigAsync() {
  _HintTxt->text = "检查是否更新...";
  BuildInfo local;
  try {
    local = BuildInfo::Parse(co_await LoadTextFromStreamingAssetsAsync(LocalPath(App::kRecordsFolder, kBuildInfoFile)));
  } catch (const Error& error) {
    Host::Log::Error(error.what());
    co_return true;
  }
  // The server's record goes to the cache. In place of the local one it would vouch for books that
  // have not been fetched yet.
  const path copy = Host::Application::Current().CachePath() / App::kRecordsFolder / kBuildInfoFile;
  co_await DownloadFileAsync(Address(App::kRecordsFolder, kBuildInfoFile), copy, kNoTimeout, kRetries,
                             {.maxBytes = GlobalData::Instance().MaxRecordBytes});
  const BuildInfo server = BuildInfo::Parse(co_await LoadTextFromStreamingAssetsAsync(copy));
  co_return server.BuildID != local.BuildID;
}

// Collects the entries of every group's book, fetching the books first if `download` is set. The
// groups are those of `config` throughout; the groups file fetched here is stored but not read in
// this call.
Host::Task<DownloadedRes::Files> DownloadedRes::ReadHashBooks(VFSConfig config, bool download) {
  if (download) {
    _HintTxt->text = "获取需要更新的资源...";
    // The build information vouches for the books, so it goes before they change and returns after them.
    Os::RemoveFile(LocalPath(App::kRecordsFolder, kBuildInfoFile));
    co_await DownloadRecord(kGroupsFile);
  }
  Files files;
  for (const VFSConfig::Group& group : config.Groups) {
    const std::string bookName = "Hashs/" + group.FileName();
    if (download) co_await DownloadRecord(bookName);
    const auto book =
        FilesHashBook::Parse(co_await LoadTextFromStreamingAssetsAsync(LocalPath(App::kRecordsFolder, bookName)));
    files.insert(files.end(), book.Files.begin(), book.Files.end());
    if (download) co_await DownloadRecord("Manifests/" + group.FileName());
  }
  // If the run ends before this, the next `IsUpdateConfigAsync` finds no local record, and the
  // books are fetched again.
  if (download) co_await DownloadRecord(kBuildInfoFile);
  co_return files;
}

// Not a coroutine itself: it hands on the task of `DownloadFileAsync`, which takes its parameters
// by value, so `name` need not outlive this call.
Host::Task<> DownloadedRes::DownloadRecord(std::string name) {
  return DownloadFileAsync(Address(App::kRecordsFolder, name), LocalPath(App::kRecordsFolder, name), kNoTimeout,
                           kRetries, {.maxBytes = GlobalData::Instance().MaxRecordBytes});
}

// Fetches the files that are missing or differ from their entry, several at a time.
Host::Task<> DownloadedRes::DownloadStale(Files files) {
  std::set<path> seen;  // Two downloads into one file would spoil each other.
  // Paths are compared in normal form, so "a/./b" repeats "a/b". A repeat is dropped before
  // `IsStale` would hash the file again.
  std::erase_if(
      files, [&](const auto& file) { return !seen.insert(path(file.p).lexically_normal()).second || !IsStale(file); });
  PlanDownloads(0);
  for (const auto& file : files) SumDownloadedResSize += std::clamp<std::int64_t>(file.Size, 0, kMaxFileBytes);
  // What an earlier run left there can never be checked now, and no other process works in this folder.
  std::error_code ignored;
  // Has to come before the loop below, whose own downloads arrive in this folder. A failure is
  // harmless to them, as `DownloadFile` removes whatever has the name it is about to use.
  std::filesystem::remove_all(path(GlobalData::Instance().LocalFilePath()) / App::kUncheckedFolder, ignored);

  // One slot for each processor; an empty or finished task marks a free one. With 4 slots and 10
  // files, four downloads start at once and the fifth waits until one of them is done.
  std::vector<Host::Task<>> slots(static_cast<std::size_t>(Host::Application::ProcessorCount()));
  const auto isFree = [](const Host::Task<>& slot) { return !slot || slot.IsDone(); };
  for (const auto& file : files) {
    if (std::ranges::none_of(slots, isFree)) co_await Host::WhenAny(slots);
    // Overwriting a finished task loses no error, because `DownloadFileAsync` logs its failed
    // attempts and repeats them.
    const ExpectedDownload expected{.maxBytes = WithSlack(file.Size), .shortMd5 = file.h};
    *std::ranges::find_if(slots, isFree) = DownloadFileAsync(
        Address(App::kAssetsFolder, file.p), LocalPath(App::kAssetsFolder, file.p), kNoTimeout, kRetries, expected);
  }
  // Leaves only running downloads to wait for. With 8 slots and 3 files, at least five slots are
  // still empty here.
  std::erase_if(slots, isFree);
  co_await Host::WhenAll(slots);
}

void DownloadedRes::PlanDownloads(std::int64_t totalBytes) {
  SumDownloadedResSize = totalBytes;
  CurrentDownloadedResSize = 0;
  CurrentDownloadSpeed = 0;
}

// Describes the references that the class uses but does not set itself. The byte counts stay out,
// as `PlanDownloads` resets them.
void Describe(Reflect::TypeBuilder<DownloadedRes>& type) {
  type.LiveClass("DownloadedRes")
      .Base<Host::Component>()
      .Field("_DownloadedResHintUI", &DownloadedRes::_DownloadedResHintUI)
      .Field("_HintTxt", &DownloadedRes::_HintTxt)
      .Field("_ProgressSlider", &DownloadedRes::_ProgressSlider)
      .Field("_AnnouncementPanel", &DownloadedRes::_AnnouncementPanel)
      .Field("_AnnouncementText", &DownloadedRes::_AnnouncementText);
}
