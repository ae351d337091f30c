// How one file is fetched, and how the progress is shown.

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>

#include "game/shell/GlobalData.h"
#include "game/shell/update/DownloadErrors.h"
#include "game/shell/update/DownloadHandlerTolk.h"
#include "game/shell/update/DownloadedRes.h"
#include "platform/app/PackageLayout.h"
#include "platform/base/Text.h"
#include "platform/codec/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/http/Request.h"
#include "platform/os/Folders.h"

namespace {

using std::filesystem::path;

constexpr std::size_t kBufferBytes = 4096;
constexpr int kNotFound = 404;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kWrongHash = "The file does not have the hash of its entry.";

/// A file in the unchecked folder that no other download has had, of this process or of another. Main thread.
path NextUnchecked() {
  static std::uint64_t arrivals = 0;
  return path(GlobalData::Instance().LocalFilePath()) / App::kUncheckedFolder /
         fmt::format("{}-{}", getpid(), arrivals++);
}

/// Moves `arrived` to `target` if it has that hash, and deletes it otherwise.
bool AcceptIfIntact(const path& arrived, const path& target, std::string_view shortMd5) {
  // The hash is taken from the file on disk, not from the received chunks. Case does not matter:
  // "AB12" matches "ab12".
  const bool intact = EqualsIgnoreCase(Codec::ShortMd5(Codec::Md5OfFile(arrived)), shortMd5);
  if (intact) {
    Os::CreateFolder(target.parent_path());
    // `rename` needs both paths on one file system; the target then appears whole or not at all.
    std::filesystem::rename(arrived, target);
  } else {
    Os::RemoveFile(arrived);
  }
  return intact;
}

}  // namespace

// Reads the local file through the HTTP client, so a missing one shows as status 404, as on the
// web, and is told apart before the general check for failure.
Host::Task<std::string> DownloadedRes::LoadTextFromStreamingAssetsAsync(path path) {
  const auto handler = std::make_shared<Http::BufferHandler>();
  const Http::Request request{.address = Http::FileAddress(path), .handler = handler};
  const Http::Response response = co_await Http::Get(request);
  if (response.status == kNotFound) {
    throw FileNotFoundError("Failed to load file from StreamingAssets, file path:" + path.string(), path);
  }
  if (!response.Succeeded()) throw IoError(response.error);
  const std::string_view text = AsText(handler->body);
  co_return std::string(text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0));
}

// With `retries` at 2 the counter runs through 2, 1 and 0, which makes three attempts before the
// panel opens. Each failure that is a `std::exception` is logged here and goes no further.
Host::Task<> DownloadedRes::DownloadFileAsync(std::string address, path path, int timeoutSeconds, std::uint8_t retries,
                                              ExpectedDownload expected) {
  for (int retriesLeft = retries;; --retriesLeft) {
    Host::Log::Info(address);
    try {
      co_await DownloadFile(address, path, timeoutSeconds, expected);
      Host::Log::Info("完成!!!" + address);
      co_return;
    } catch (const std::exception& error) {
      Host::Log::Error(error.what());
    }
    if (retriesLeft > 0) continue;
    _DownloadedResHintUI->Owner().SetActive(true);
    co_await _DownloadedResHintUI->OpenPanelAsync("网络链接错误!", "重试");
    // The loop's decrement follows at once and brings this to `kRetries`, so a press of the button
    // gives three attempts, whatever `retries` was.
    retriesLeft = kRetries + 1;
  }
}

Host::Task<> DownloadedRes::DownloadFile(std::string address, path path, int timeoutSeconds,
                                         ExpectedDownload expected) {
  // Any name beside the target could be another entry's.
  const std::filesystem::path arriving = expected.shortMd5 ? NextUnchecked() : path;
  // From here until the download succeeds the target does not exist, so after an interrupted run
  // `IsStale` finds the file missing.
  Os::RemoveFile(path);
  // `DownloadHandlerTolk` does not shorten an existing file; the end of a longer one would stay
  // behind the new content.
  Os::RemoveFile(arriving);
  const auto onData = [self = Host::Ref<DownloadedRes>(*this)](int bytes) { self->On_ReceiveDataEvent(bytes); };
  // A negative limit becomes 0 first, since the cast would turn -1 into the largest value there
  // is.
  const auto handler = std::make_shared<DownloadHandlerTolk>(
      arriving, onData, kBufferBytes, static_cast<std::uint64_t>(std::max<std::int64_t>(expected.maxBytes, 0)));
  const Http::Request request{.address = address, .handler = handler, .timeout = std::chrono::seconds(timeoutSeconds)};
  const Http::Response response = co_await Http::Get(request);
  // The hash is checked only after a successful response. `AcceptIfIntact` also moves the file to
  // its place, so nothing is left to do.
  if (response.Succeeded() && (!expected.shortMd5 || AcceptIfIntact(arriving, path, *expected.shortMd5))) co_return;

  handler->CloseStream();
  if (expected.shortMd5) Os::RemoveFile(arriving);  // The next attempt arrives under another name.
  // Takes the failed attempt's bytes out of the progress again, so that the next attempt does not
  // count them twice.
  CurrentDownloadedResSize -= response.downloadedBytes;
  if (response.status == kNotFound) throw FileNotFoundError("file not found from web :" + address, address);
  std::string reason = response.error;
  // A body that is too long is named as such before the response's own error is considered. A
  // response that succeeded and still got here can only have failed on its hash.
  if (handler->Overflowed()) {
    reason = fmt::format("The file is longer than {} bytes.", expected.maxBytes);
  } else if (response.Succeeded()) {
    reason = kWrongHash;
  }
  throw DownloadError(response.status, address, reason);
}

// Runs for each chunk that was written. The first count is the progress towards the total; the
// second starts again after each display.
void DownloadedRes::On_ReceiveDataEvent(int bytes) {
  CurrentDownloadedResSize += bytes;
  CurrentDownloadSpeed += bytes;
}

Host::Routine DownloadedRes::IEDownloadSpeedUpdate() {
  for (;;) {
    co_await Host::Delay(std::chrono::seconds(1));
    // A second without data leaves the text alone, so other hints are not written over while
    // nothing arrives.
    if (CurrentDownloadSpeed <= 0) continue;
    UpdateDownloadInfo();
    CurrentDownloadSpeed = 0;
  }
}

void DownloadedRes::UpdateDownloadInfo() {
  // The records are fetched before there is a total.
  const bool planned = SumDownloadedResSize > 0;
  // Without a total the slider stays at 0, which also avoids dividing by zero.
  _ProgressSlider->SetValue(
      planned ? static_cast<float>(CurrentDownloadedResSize) / static_cast<float>(SumDownloadedResSize) : 0);
  _HintTxt->text = fmt::format("正在为你下载资源包 {}/{}  当前下载速度 {}/s", ByteToUnit(CurrentDownloadedResSize),
                               ByteToUnit(SumDownloadedResSize), ByteToUnit(CurrentDownloadSpeed));
}

// Divides by 1000 until the number is below that, dropping the remainder each time: 2500000
// becomes 2500, then 2, and gives "2MB". From the gigabytes on the number just grows, as in
// "1500GB".
std::string DownloadedRes::ByteToUnit(std::int64_t bytes) {
  for (const char* unit : {"B", "KB", "MB"}) {
    if (bytes < 1000) return fmt::format("{}{}", bytes, unit);
    bytes /= 1000;
  }
  return fmt::format("{}GB", bytes);
}
