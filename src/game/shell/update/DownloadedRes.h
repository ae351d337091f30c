#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/update/DownloadedResHintUI.h"
#include "game/shell/update/UpdateRecords.h"
#include "platform/engine/SceneObject.h"

/// What a downloaded file must be. An attempt whose body goes on past `maxBytes` fails as soon as it does, as one with
/// another hash fails.
struct ExpectedDownload {
  std::int64_t maxBytes = INT64_MAX;
  /// With it, the file arrives in the package's unchecked folder, and moves to its place once it has this hash.
  std::optional<std::string> shortMd5;
};

/// The update screen: brings the configuration, and then the application package or the resources, up to date with the
/// resource server. Everything here happens on the main thread.
class DownloadedRes final : public Host::Component {
 public:
  static constexpr int kNoTimeout = -1;
  static constexpr std::uint8_t kRetries = 2;

  /// The scene's.
  [[nodiscard]] static Host::Ref<DownloadedRes> Insance();

  /// The whole update. It fails only for a record that cannot be read or is refused, or for a data folder that another
  /// process holds (see `ClaimDataFolder`), never for a download.
  Host::Task<> InitAsync();

  /// Whether the server has another build of the resources than the device.
  Host::Task<bool> IsUpdateConfigAsync();

  /// Without a byte-order mark. Fails with `FileNotFoundError` when there is no such file.
  static Host::Task<std::string> LoadTextFromStreamingAssetsAsync(std::filesystem::path path);

  /// Ends only when the file has arrived: after `retries` more attempts it waits for the user, and then begins again.
  Host::Task<> DownloadFileAsync(std::string address, std::filesystem::path path, int timeoutSeconds = kNoTimeout,
                                 std::uint8_t retries = kRetries, ExpectedDownload expected = {});

  /// One attempt.
  Host::Task<> DownloadFile(std::string address, std::filesystem::path path, int timeoutSeconds,
                            ExpectedDownload expected = {});

  void On_ReceiveDataEvent(int bytes);
  Host::Routine IEDownloadSpeedUpdate();
  void UpdateDownloadInfo();

  /// In decimal units, cut off: 1999 gives "1KB".
  [[nodiscard]] static std::string ByteToUnit(std::int64_t bytes);

  Host::Ref<DownloadedResHintUI> _DownloadedResHintUI;
  Host::Ref<Host::Text> _HintTxt;
  Host::Ref<Host::Slider> _ProgressSlider;
  Host::Ref<Host::SceneObject> _AnnouncementPanel;
  Host::Ref<Host::Text> _AnnouncementText;

  std::int64_t SumDownloadedResSize = 0;
  std::int64_t CurrentDownloadedResSize = 0;
  std::int64_t CurrentDownloadSpeed = 0;  ///< Bytes since the last display.

 private:
  using Files = std::vector<FilesHashBook::FileHash>;

  void OnStart() override;

  Host::Task<> ReadConfiguration();
  Host::Task<> UpdateApplication();
  void ShowAnnouncement();
  Host::Task<Files> ReadHashBooks(VFSConfig config, bool download);
  Host::Task<> DownloadRecord(std::string name);
  Host::Task<> DownloadStale(Files files);
  void PlanDownloads(std::int64_t totalBytes);

  static inline Host::Ref<DownloadedRes> _Insance;
};

void Describe(Reflect::TypeBuilder<DownloadedRes>& type);
