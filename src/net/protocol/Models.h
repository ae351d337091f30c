#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/reflect/Describe.h"
#include "platform/reflect/List.h"

/// What the game exchanges with its server about players, rooms, chat, skins and results. `PlayerInfo`, `ChatData` and
/// `VerificationCode` are copied whole; the others are classes, shared through `std::shared_ptr`.
namespace TolkServer::Models {

/// Against computer players, by matchmaking, in a player's own room, ranked, or none.
enum class AgainstType : std::uint8_t { 人机对战, 匹配对战, 创建房间, 排位赛, Null };

/// Offline, online or in a battle.
enum class PlayerState : std::uint8_t { 离线, 在线, 战斗 };

struct PlayerInfo {
  std::optional<std::string> PlayerID;
  std::optional<std::string> Name;
  PlayerState PlayerState_ = PlayerState::离线;
  float RunkScore = 0;
  std::uint32_t QualifyingScore = 0;
  std::int32_t RunkRankings = 0;
  std::int32_t SinkID = 0;
  std::optional<std::string> Identify;
  std::uint8_t PID = 0;
};

struct PlayerInfos {
  List<PlayerInfo> PlayerInfos_;
};

struct ChatData {
  std::optional<std::string> PlayerID;
  std::optional<std::string> Content;
  std::int64_t TimeStamp = 0;
};

struct PrivacyChatDatas {
  List<PlayerInfo> PlayerInfos;
  List<ChatData> ChatDatas;
};

struct UnreadRecord {
  List<std::optional<std::string>> UnreadPlayerID;
};

struct VerificationCode {
  std::optional<std::string> Key;
  std::optional<std::string> Value;
};

struct SkinInfo {
  List<std::int32_t> ObtainSkins;
  std::int32_t CurrentSkin = 0;
};

struct RoomInfo {
  std::optional<std::string> RoomName;
  std::int32_t MaxCount = 0;
  std::int32_t CurrentCount = 0;
};

struct RoomPlayerInfo {
  std::optional<std::string> PlayerName;
  /// The entry whose text equals the one that a client was given at login is that client's own player.
  std::optional<std::string> Identify;
  bool IsReady = false;
  /// The `PID` of the player's operations.
  std::uint8_t PID = 0;
  std::int32_t SkinID = 0;
};

/// The payload of `Command::StartInit`.
struct RoomPlayerInfos {
  /// In logic frames.
  std::uint16_t TotalBattleFrames = 0;
  /// The camps alternate along this list.
  List<std::shared_ptr<RoomPlayerInfo>> _RoomPlayerInfos;
};

struct SettlementInfo {
  std::uint8_t Goal = 0;
  float Score = 0;
};

struct SettlementInfoKV {
  /// The player's `PID`.
  std::uint8_t Key = 0;
  std::shared_ptr<SettlementInfo> Value;
};

struct PlayerInfoKV {
  std::uint8_t Key = 0;
  PlayerInfo Value;
};

/// The payload of `Command::Settlement`.
struct SettlementInfos {
  List<std::shared_ptr<SettlementInfoKV>> SettlementInfos_;
  List<std::shared_ptr<PlayerInfoKV>> PlayerInfos;

  /// Every entry's key, goals and score run together, for comparing what several clients report.
  [[nodiscard]] std::string GetIdentify() const;
};

void Describe(Reflect::TypeBuilder<AgainstType>& type);
void Describe(Reflect::TypeBuilder<PlayerState>& type);
void Describe(Reflect::TypeBuilder<PlayerInfo>& type);
void Describe(Reflect::TypeBuilder<PlayerInfos>& type);
void Describe(Reflect::TypeBuilder<ChatData>& type);
void Describe(Reflect::TypeBuilder<PrivacyChatDatas>& type);
void Describe(Reflect::TypeBuilder<UnreadRecord>& type);
void Describe(Reflect::TypeBuilder<VerificationCode>& type);
void Describe(Reflect::TypeBuilder<SkinInfo>& type);
void Describe(Reflect::TypeBuilder<RoomInfo>& type);
void Describe(Reflect::TypeBuilder<RoomPlayerInfo>& type);
void Describe(Reflect::TypeBuilder<RoomPlayerInfos>& type);
void Describe(Reflect::TypeBuilder<SettlementInfo>& type);
void Describe(Reflect::TypeBuilder<SettlementInfoKV>& type);
void Describe(Reflect::TypeBuilder<PlayerInfoKV>& type);
void Describe(Reflect::TypeBuilder<SettlementInfos>& type);

}  // namespace TolkServer::Models
