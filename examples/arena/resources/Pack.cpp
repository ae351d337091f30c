/*
 * Builds the tree of files from which a client updates itself. `PackResources` reads the
 * configuration, clears the platform's folder and has `CopyAssets` copy the assets and list their
 * hashes in a book. `WriteRecords` then stores that book and derives the build id from it. The
 * configuration itself goes in last, as `GlobalData.ini`.
 */
#include "arena/resources/Pack.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "platform/app/PackageLayout.h"
#include "platform/base/Errors.h"
#include "platform/codec/IniFile.h"
#include "platform/codec/crypto/Crypto.h"
#include "platform/os/File.h"

namespace Arena {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// As in the client's built-in VFSConfig.json.
constexpr const char* kGroup = "main";

std::string ShortMd5Of(ByteView content) { return Codec::ShortMd5(Codec::Md5(content)); }

/// Readable by all, unlike what `Os::ReplaceFile` writes: any web server is to serve it.
void Write(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  // Flushing before the test makes a full disk show up here, since the stream's destructor would
  // not report it.
  if (!(std::ofstream(path, std::ios::binary) << content << std::flush)) throw IoError("Cannot write " + path.string());
}

/// By asset path, and so in the same order on every machine.
std::map<std::string, fs::path> FindAssets(const std::vector<fs::path>& folders) {
  std::map<std::string, fs::path> assets;
  for (const fs::path& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      // The key is relative to its folder, with forward slashes on every system. If two folders
      // both hold "a/b.png", the later folder wins.
      if (entry.is_regular_file()) assets[entry.path().lexically_relative(folder).generic_string()] = entry.path();
    }
  }
  return assets;
}

/// Returns the hash book.
std::string CopyAssets(const std::vector<fs::path>& folders, const fs::path& target) {
  // An explicit array, so that "Files" is [] and not null when there are no assets.
  json files = json::array();
  for (const auto& [path, source] : FindAssets(folders)) {
    const Bytes content = Os::ReadFile(source);
    Write(target / path, AsText(content));
    files.push_back({{"p", path}, {"h", ShortMd5Of(content)}, {"Size", content.size()}});
  }
  return json{{"Files", files}}.dump(1);
}

void WriteRecords(const std::string& book, const fs::path& target) {
  const json group = {{"GroupName", kGroup}};
  // Named after the hash of the group's name, not of its content, so the file name stays the same
  // from build to build.
  const std::string groupFile = ShortMd5Of(AsBytes(kGroup)) + ".json";
  Write(target / "VFSConfig.json", json{{"Groups", json::array({group})}}.dump());
  Write(target / "Hashs" / groupFile, book);
  Write(target / "Manifests" / groupFile, group.dump());
  // The id changes exactly when an asset does.
  Write(target / "build_info.json", json{{"BuildID", ShortMd5Of(AsBytes(book))}}.dump());
}

}  // namespace

void PackResources(const fs::path& configuration, const std::vector<fs::path>& assetFolders, const fs::path& tree) {
  const std::string settings(AsText(Os::ReadFile(configuration)));
  Codec::IniFile ini;
  ini.Open(settings);

  const fs::path platform = tree / "files/VRTLRes" / App::PlatformName();
  const fs::path package = platform / ini.ReadString("VFS", "DownloadedResDirName", "0");
  // Without this, assets that have left the source folders would stay in the tree. The
  // configuration is read first, so a failure there leaves the old tree whole.
  fs::remove_all(platform);
  WriteRecords(CopyAssets(assetFolders, package / App::kAssetsFolder), package / App::kRecordsFolder);
  Write(platform / "GlobalData.ini", settings);
}

}  // namespace Arena
