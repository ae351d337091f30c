// The readers of the files that are downloaded or kept.

#include <algorithm>
#include <array>

#include "fuzz/support/Target.h"
#include "game/match/MatchTypes.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "game/shell/update/UpdateRecords.h"
#include "platform/audio/Bank.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "platform/os/File.h"
#include "support/TestEngine.h"

namespace {

// One kind of file: read parses a whole file, and samples gives inputs to start from. Plain
// function pointers let the table below be constexpr.
struct Reader {
  void (*read)(ByteView file);
  std::vector<Bytes> (*samples)();
};

std::vector<Bytes> Text(std::string_view text) { return {CopyOf(AsBytes(text))}; }

void ReadConfiguration(ByteView file) { GlobalData().Init(AsText(file)); }

std::vector<Bytes> Configurations() {
  return Text(R"([Skin]
SkinStartIndex = (1,200.00)
SkinEndIndex = 1e3
[Announcement]
AnnouncementText = 公告\n\x41\u0041\cA\101 .
[Network]
Port = 6666
[ClientInfo]
ClientSize = ¤12.5-
)");
}

void ReadPackageRecords(ByteView file) {
  // All three parsers get the same text. Errors of the first two are swallowed so that the hash
  // book is still reached.
  Fuzz::IgnoringErrors([&] { std::ignore = BuildInfo::Parse(AsText(file)); });
  Fuzz::IgnoringErrors([&] { std::ignore = VFSConfig::Parse(AsText(file)); });
  for (const auto& entry : FilesHashBook::Parse(AsText(file)).Files) {
    // Joining and normalising shows where an entry really points: a/./b.c gives /package/a/b.c,
    // ../x gives /x, and an absolute path replaces /package altogether. Without the slash that
    // ends the prefix below, ../package2/x would pass.
    const std::string path = (std::filesystem::path("/package") / entry.p).lexically_normal();
    Fuzz::Require(path.starts_with("/package/"), "a hash book names only files of its package");
  }
}

std::vector<Bytes> PackageRecords() {
  return Text(
      R"({"Files": [{"p": "a/./b.c", "h": "0f", "Size": 12}], "BuildID": "1", "Groups": [{"GroupName": "g"}]})");
}

void ReadSoundBank(ByteView file) {
  const std::vector<Audio::Sound> sounds = Audio::ReadBank(file);
  // The sounds are compared and not the bytes, so a file may be laid out differently from what
  // WriteBank makes of it.
  Fuzz::Require(Audio::ReadBank(Audio::WriteBank(sounds)) == sounds, "a bank reads back as it was written");
}

std::vector<Bytes> SoundBanks() { return {Audio::WriteBank({{.eventPath = "event:/a", .samples = {1, -1}}, {}})}; }

/// Also lets the scene run, unless it could open a connection.
void ReadScene(ByteView file) {
  RegisterMatchTypes();
  Testing::TestEngine host;
  Host::Assets::Current().SetRoots({ARENA_ASSETS});
  const auto tree = Host::ParseSceneFile(AsText(file), "Scene");
  // The search includes inactive objects and comes before Adopt, so such a tree never gets to run.
  if (!tree->GetAllInTree<Net::Component::ClientManager>(Host::Search::IncludeInactive).empty()) return;
  Host::Scene::Current().Adopt(tree);
  host.Step(3);
}

std::vector<Bytes> Scenes() {
  std::vector<Bytes> scenes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ARENA_ASSETS)) {
    const std::filesystem::path extension = entry.path().extension();
    if (extension == ".scene" || extension == ".prefab") scenes.push_back(Os::ReadFile(entry.path()));
  }
  // A directory is listed in no particular order; sorting by content gives the same files in the
  // same order each time.
  std::ranges::sort(scenes);
  return scenes;
}

// The index here is the choice that Seeds records and that Run reduces by the remainder: a choice
// of 6 gives 6 % 4 = 2, the sound bank.
constexpr std::array kReaders = {Reader{ReadConfiguration, Configurations}, Reader{ReadPackageRecords, PackageRecords},
                                 Reader{ReadSoundBank, SoundBanks}, Reader{ReadScene, Scenes}};

}  // namespace

std::vector<Bytes> Fuzz::Seeds() {
  std::vector<Bytes> seeds;
  for (std::size_t choice = 0; choice < kReaders.size(); ++choice) {
    for (const Bytes& sample : kReaders[choice].samples()) seeds.push_back(Seed(choice, sample));
  }
  return seeds;
}

void Fuzz::Run(std::uint8_t choice, ByteView input) { kReaders[choice % kReaders.size()].read(input); }
