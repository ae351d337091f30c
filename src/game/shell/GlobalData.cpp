/*
 * Holds the process-wide settings object and fills it from the configuration text. Init parses the
 * text once, and the resource addresses are then built on demand from its values and from
 * ResourceServerBaseUrl. Since those addresses are kept after their first read, both sources must
 * be in place before it.
 */
#include "game/shell/GlobalData.h"

#include <filesystem>

#include "game/shell/Unescape.h"
#include "platform/app/PackageLayout.h"
#include "platform/base/FloatToInt.h"
#include "platform/base/Text.h"
#include "platform/http/Request.h"
#include "platform/os/File.h"
#include "platform/os/Folders.h"

namespace {

// A file that is absent or cannot be examined counts as no override, and `text` is used. An
// existing one replaces the whole text and is not merged with it.
std::string OverrideOr(std::string_view text) {
  const std::filesystem::path path = Os::PersistentDataPath().string() + "GlobalData";
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return std::string(text);
  const Bytes content = Os::ReadFile(path);
  return {content.begin(), content.end()};
}

}  // namespace

GlobalData& GlobalData::Instance() {
  static GlobalData _Insance;
  return _Insance;
}

void GlobalData::Init(std::string_view text) {
  constexpr double kBytesPerMegabyte = 1'000'000;
  INI.Open(OverrideOr(text));
  SkinStartIndex = INI.ReadInteger("Skin", "SkinStartIndex");
  SkinEndIndex = INI.ReadInteger("Skin", "SkinEndIndex");
  _DownloadedResDirName = INI.ReadString("VFS", "DownloadedResDirName", "0");
  // No-break spaces keep the text from being wrapped at them.
  AnnouncementText = ReplaceAll(Unescape(INI.ReadString("Announcement", "AnnouncementText")), " ", "\u00A0");
  Ip = IpOverride.value_or(INI.ReadString("Network", "Ip"));
  Port = PortOverride.value_or(INI.ReadInteger("Network", "Port"));
  ClientVersion = INI.ReadString("ClientInfo", "Versions");
  // The file gives megabytes, possibly with a fraction: 85.5 becomes 85,500,000 bytes.
  ClientSize = FloatToInt<std::int64_t>(INI.ReadReal("ClientInfo", "ClientSize") * kBytesPerMegabyte);
}

void GlobalData::InitScore() {
  XuLiAcceleration = 0;
  RedScore = BlueScore = 0;
  MyGoals = MyScore = 0;
}

const std::string& GlobalData::DownloadedResURL() {
  if (_DownloadedResURL.empty()) {
    _DownloadedResURL = ResourceServerBaseUrl + "files/VRTLRes/" + std::string(App::PlatformName());
  }
  return _DownloadedResURL;
}

const std::string& GlobalData::DownloadedResURLDirName() {
  if (_DownloadedResURLDirName.empty()) {
    // Leading slashes are trimmed because one is added here: "/abc" and "abc" both give ".../abc".
    _DownloadedResURLDirName = DownloadedResURL() + "/" + Http::EscapePath(TrimStart(_DownloadedResDirName, "/"));
  }
  return _DownloadedResURLDirName;
}

const std::string& GlobalData::LocalFilePath() {
  if (_LocalFilePath.empty()) _LocalFilePath = App::PackageRoot().string();
  return _LocalFilePath;
}
