/*
 * Registers the protocol's message types with the reflection layer and builds the text by which
 * settlement results are compared. Each Describe overload opens its type on the builder with a
 * registered name and any marks, then chains the enumerators or fields onto it. The registered
 * names are plain strings beside the C++ identifiers, so renaming a member breaks the build at its
 * pointer while the string has to be kept in step by hand. Value types are opened with Record,
 * shared ones with Class.
 */
#include "net/protocol/Models.h"

#include <fmt/core.h>

#include "platform/base/NumberText.h"
#include "platform/reflect/Boxed.h"

namespace TolkServer::Models {

using Reflect::Protobuf;
using Reflect::Scripted;

// Appends the entries in list order without separators, so the order of the list is part of the
// result. Key 1 with 2 goals followed by key 3 with 0 goals gives "12", the first score, "30",
// then the second score. An empty list gives an empty string, and PlayerInfos plays no part.
std::string SettlementInfos::GetIdentify() const {
  std::string text;
  for (const auto& entry : SettlementInfos_) {
    // The entry is tested first because Value is read through it. One null ends the whole call,
    // and no partial text is returned.
    if (!entry || !entry->Value) throw NullReferenceError();
    // fmt prints a std::uint8_t as a number, not as a character.
    text += fmt::format("{}{}{}", entry->Key, entry->Value->Goal, FloatText(entry->Value->Score));
  }
  return text;
}

// Null comes last, with the value 4. A zero-initialised AgainstType is therefore 人机对战, not "none".
void Describe(Reflect::TypeBuilder<AgainstType>& type) {
  type.Enum("TolkServer.Models.AgainstType", Scripted())
      .Enumerator("人机对战", AgainstType::人机对战)
      .Enumerator("匹配对战", AgainstType::匹配对战)
      .Enumerator("创建房间", AgainstType::创建房间)
      .Enumerator("排位赛", AgainstType::排位赛)
      .Enumerator("Null", AgainstType::Null);
}

// 离线 is 0 and also the default of PlayerInfo::PlayerState_.
void Describe(Reflect::TypeBuilder<PlayerState>& type) {
  type.Enum("TolkServer.Models.PlayerState", Scripted())
      .Enumerator("离线", PlayerState::离线)
      .Enumerator("在线", PlayerState::在线)
      .Enumerator("战斗", PlayerState::战斗);
}

// The Scripted mark sits on single fields here, not on the type, so a new field has to be given
// its own.
void Describe(Reflect::TypeBuilder<PlayerInfo>& type) {
  type.Record("TolkServer.Models.PlayerInfo", Protobuf::PublicMembers)
      .Field("PlayerID", &PlayerInfo::PlayerID, Scripted())
      .Field("Name", &PlayerInfo::Name, Scripted())
      .Field("PlayerState_", &PlayerInfo::PlayerState_, Scripted())
      .Field("RunkScore", &PlayerInfo::RunkScore)
      .Field("QualifyingScore", &PlayerInfo::QualifyingScore)
      .Field("RunkRankings", &PlayerInfo::RunkRankings, Scripted())
      .Field("SinkID", &PlayerInfo::SinkID)
      .Field("Identify", &PlayerInfo::Identify)
      .Field("PID", &PlayerInfo::PID);
}

void Describe(Reflect::TypeBuilder<PlayerInfos>& type) {
  type.Class("TolkServer.Models.PlayerInfos", Protobuf::PublicMembers, Scripted())
      .Field("PlayerInfos_", &PlayerInfos::PlayerInfos_);
}

// Scripted is on the type and covers no field by name; unlike PlayerInfo, the record carries no
// Protobuf mark.
void Describe(Reflect::TypeBuilder<ChatData>& type) {
  type.Record("TolkServer.Models.ChatData", Scripted())
      .Field("PlayerID", &ChatData::PlayerID)
      .Field("Content", &ChatData::Content)
      .Field("TimeStamp", &ChatData::TimeStamp);
}

void Describe(Reflect::TypeBuilder<PrivacyChatDatas>& type) {
  type.Class("TolkServer.Models.PrivacyChatDatas", Protobuf::PublicMembers, Scripted())
      .Field("PlayerInfos", &PrivacyChatDatas::PlayerInfos)
      .Field("ChatDatas", &PrivacyChatDatas::ChatDatas);
}

void Describe(Reflect::TypeBuilder<UnreadRecord>& type) {
  type.Class("TolkServer.Models.UnreadRecord", Protobuf::PublicMembers, Scripted())
      .Field("UnreadPlayerID", &UnreadRecord::UnreadPlayerID);
}

void Describe(Reflect::TypeBuilder<VerificationCode>& type) {
  type.Record("TolkServer.Models.VerificationCode")
      .Field("Key", &VerificationCode::Key)
      .Field("Value", &VerificationCode::Value);
}

void Describe(Reflect::TypeBuilder<SkinInfo>& type) {
  type.Class("TolkServer.Models.SkinInfo", Protobuf::PublicMembers, Scripted())
      .Field("ObtainSkins", &SkinInfo::ObtainSkins)
      .Field("CurrentSkin", &SkinInfo::CurrentSkin);
}

void Describe(Reflect::TypeBuilder<RoomInfo>& type) {
  type.Class("TolkServer.Models.RoomInfo", Protobuf::PublicMembers)
      .Field("RoomName", &RoomInfo::RoomName)
      .Field("MaxCount", &RoomInfo::MaxCount)
      .Field("CurrentCount", &RoomInfo::CurrentCount);
}

// The type itself is not marked Scripted; of its fields, PlayerName alone goes without the mark.
void Describe(Reflect::TypeBuilder<RoomPlayerInfo>& type) {
  type.Class("TolkServer.Models.RoomPlayerInfo", Protobuf::PublicMembers)
      .Field("PlayerName", &RoomPlayerInfo::PlayerName)
      .Field("Identify", &RoomPlayerInfo::Identify, Scripted())
      .Field("IsReady", &RoomPlayerInfo::IsReady, Scripted())
      .Field("PID", &RoomPlayerInfo::PID, Scripted())
      .Field("SkinID", &RoomPlayerInfo::SkinID, Scripted());
}

void Describe(Reflect::TypeBuilder<RoomPlayerInfos>& type) {
  type.Class("TolkServer.Models.RoomPlayerInfos", Protobuf::PublicMembers)
      .Field("TotalBattleFrames", &RoomPlayerInfos::TotalBattleFrames)
      .Field("_RoomPlayerInfos", &RoomPlayerInfos::_RoomPlayerInfos, Scripted());
}

void Describe(Reflect::TypeBuilder<SettlementInfo>& type) {
  type.Class("TolkServer.Models.SettlementInfo", Protobuf::PublicMembers, Scripted())
      .Field("Goal", &SettlementInfo::Goal)
      .Field("Score", &SettlementInfo::Score);
}

// Value is a shared pointer and may be null, which GetIdentify answers by throwing.
void Describe(Reflect::TypeBuilder<SettlementInfoKV>& type) {
  type.Class("TolkServer.Models.SettlementInfoKV", Protobuf::PublicMembers, Scripted())
      .Field("Key", &SettlementInfoKV::Key)
      .Field("Value", &SettlementInfoKV::Value);
}

// Value is a whole PlayerInfo, not a pointer, so unlike in SettlementInfoKV it cannot be null.
void Describe(Reflect::TypeBuilder<PlayerInfoKV>& type) {
  type.Class("TolkServer.Models.PlayerInfoKV", Protobuf::PublicMembers, Scripted())
      .Field("Key", &PlayerInfoKV::Key)
      .Field("Value", &PlayerInfoKV::Value);
}

void Describe(Reflect::TypeBuilder<SettlementInfos>& type) {
  type.Class("TolkServer.Models.SettlementInfos", Protobuf::PublicMembers, Scripted())
      .Field("SettlementInfos_", &SettlementInfos::SettlementInfos_)
      .Field("PlayerInfos", &SettlementInfos::PlayerInfos);
}

}  // namespace TolkServer::Models
