#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/Camps.h"
#include "platform/codec/IniFile.h"
#include "platform/http/DownloadHandler.h"
#include "platform/reflect/Describe.h"

/// The game's settings, and what the script needs to know of the running match. Main thread only.
class GlobalData {
 public:
  /// The `LocalPlayerPartID` of a client that only watches.
  static constexpr std::uint8_t kNoPlayer = 255;

  /// Created on first use; it lasts as long as the process.
  [[nodiscard]] static GlobalData& Instance();

  /// Reads GlobalData.ini, given as `text`, and leaves the match's state alone. A developer overrides the file with one
  /// whose path is that of the data folder with "GlobalData" appended, without a separator.
  /// Throws `ArgumentError` for a malformed escape in the announcement.
  void Init(std::string_view text);

  void InitScore();

  // Each of these three is worked out on its first read, and then kept.

  /// This platform's folder on the resource server.
  [[nodiscard]] const std::string& DownloadedResURL();
  /// The configured resource folder inside it.
  [[nodiscard]] const std::string& DownloadedResURLDirName();
  /// The folder on the device that downloaded resources go to.
  [[nodiscard]] const std::string& LocalFilePath();

  static void Describe(Reflect::TypeBuilder<GlobalData>& type);

  /// Scheme and host, ending with "/". The program that starts the application sets it.
  std::string ResourceServerBaseUrl;
  /// Where that program sets them, `Init` takes these in place of the file's `Ip` and `Port`.
  std::optional<std::string> IpOverride;
  std::optional<std::int32_t> PortOverride;
  /// In bytes, the longest configuration file, build information, group list, hash book or manifest that the update
  /// takes; a longer one fails its download. By default, as much as the update reads of such a file.
  std::int64_t MaxRecordBytes = Http::BufferHandler::kMaxBytes;
  /// In bytes, how far past its hash book entry's `Size`, or past `ClientSize`, a resource file or the application
  /// package may go before its download fails: a size may be missing, rounded or wrong, and only an endless body must
  /// be stopped. By default 256 MiB.
  std::int64_t DownloadSlackBytes = std::int64_t{1} << 28;

  // The local player and the running match.
  std::uint8_t LocalPlayerPartID = 0;
  std::string PlayerName;
  ::Camps Camps = ::Camps::红方;
  std::int32_t RedScore = 0;
  std::int32_t BlueScore = 0;
  std::uint32_t MyGoals = 0;
  std::uint32_t MyScore = 0;
  /// The charge that the local player gains in a logic frame.
  float XuLiAcceleration = 0;

  // From the configuration file.
  std::int32_t SkinStartIndex = 0;
  std::int32_t SkinEndIndex = 0;
  std::string AnnouncementText;
  /// The game server's host.
  std::string Ip;
  std::int32_t Port = 0;
  /// The version and the size in bytes of the application package that the resource server offers.
  std::string ClientVersion;
  std::int64_t ClientSize = 0;

  /// A computer player plays for the local player.
  bool PlayerIsAI = false;
  /// The difficulty of the computer players that this client drives: how many logic frames they hesitate.
  std::int32_t MinErrorFrames = 0;
  std::int32_t MaxErrorFrames = 0;
  /// Milliseconds per logic frame. A change counts from the next `InitECS::Init`, and all clients must agree on it.
  std::uint8_t SyncSceneTime = 33;

  Codec::IniFile INI;

 private:
  std::string _DownloadedResURL;
  std::string _DownloadedResURLDirName;
  std::string _DownloadedResDirName;
  std::string _LocalFilePath;
};
