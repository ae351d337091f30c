/*
 * Gives the shell's types the names by which scene files and the script reach them, and registers
 * them after those of the application, audio and network client. `RegisterShellTypes` starts it
 * all; the `Describe` functions list names and members.
 */
#include "game/shell/ShellTypes.h"

#include "game/shell/AudioManager.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "game/shell/MainProjectCall.h"
#include "game/shell/Resolution.h"
#include "game/shell/SerializeAdapter.h"
#include "net/client/components/ComponentTypes.h"
#include "platform/app/AppTypes.h"
#include "platform/reflect/Registry.h"

using Reflect::Scripted;

void Describe(Reflect::TypeBuilder<Camps>& type) {
  type.Enum("Camps", Scripted()).Enumerator("红方", Camps::红方).Enumerator("蓝方", Camps::蓝方);
}

// The strings are what scene files and the script use, so renaming a member must leave its string
// as it is. `Instance` gives the address of the one object, not a copy. Settings that the update
// reads, such as `ClientVersion` and `DownloadSlackBytes`, are not described here.
void GlobalData::Describe(Reflect::TypeBuilder<GlobalData>& type) {
  type.LiveClass("GlobalData", Scripted())
      .StaticProperty(
          "Instance", [] { return &Instance(); }, nullptr)
      .Field("PlayerName", &GlobalData::PlayerName)
      .Field("Camps", &GlobalData::Camps)
      .Field("RedScore", &GlobalData::RedScore)
      .Field("BlueScore", &GlobalData::BlueScore)
      .Field("LocalPlayerPartID", &GlobalData::LocalPlayerPartID)
      .Field("MyGoals", &GlobalData::MyGoals)
      .Field("MyScore", &GlobalData::MyScore)
      .Field("XuLiAcceleration", &GlobalData::XuLiAcceleration)
      .Field("SkinStartIndex", &GlobalData::SkinStartIndex)
      .Field("SkinEndIndex", &GlobalData::SkinEndIndex)
      .Field("AnnouncementText", &GlobalData::AnnouncementText)
      .Field("PlayerIsAI", &GlobalData::PlayerIsAI)
      .Field("MinErrorFrames", &GlobalData::MinErrorFrames)
      .Field("MaxErrorFrames", &GlobalData::MaxErrorFrames)
      .Field("SyncSceneTime", &GlobalData::SyncSceneTime);
}

void RegisterShellTypes() {
  App::RegisterAppTypes();
  Audio::RegisterAudioTypes();
  Net::Client::RegisterClientTypes();
  Net::Component::RegisterComponentTypes();
  Reflect::Register<Camps, GlobalData, AudioManager, MainProjectCall, Resolution>("Shell");
  Reflect::Register<Net::Component::ClientManager, Net::Component::SerializeAdapter>("Shell");
}
