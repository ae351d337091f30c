#pragma once

#include <cstdint>
#include <string_view>

namespace Net::Share {

/// The command bytes of the protocol. A game derives from it to add its own.
struct NetCmd {
  /// A call that the server runs on the sending player's own object.
  static constexpr std::uint8_t EntityRpc = 0;
  /// A call for the receiver's registered methods.
  static constexpr std::uint8_t CallRpc = 1;
  /// As `CallRpc`; a server method registered under it gets the calling player as its first argument.
  static constexpr std::uint8_t SafeCall = 2;

  // Calls that the server relays: to the sender, its scene or every logged-in player. "RT" is the reliable channel.
  static constexpr std::uint8_t Local = 3;
  static constexpr std::uint8_t Scene = 4;
  static constexpr std::uint8_t SceneRT = 5;
  static constexpr std::uint8_t Notice = 6;
  static constexpr std::uint8_t NoticeRT = 7;

  static constexpr std::uint8_t SendHeartbeat = 8;
  static constexpr std::uint8_t RevdHeartbeat = 9;
  /// A client method registered under it runs on the receive thread.
  static constexpr std::uint8_t ThreadRpc = 10;
  static constexpr std::uint8_t QuitGame = 11;
  /// Raw data of the application.
  static constexpr std::uint8_t OtherCmd = 12;
  /// Refusal: too many clients wait to log in.
  static constexpr std::uint8_t ExceededNumber = 13;
  /// Refusal: the server is full or has no area to offer.
  static constexpr std::uint8_t BlockConnection = 14;
  /// One chunk of a reliable frame.
  static constexpr std::uint8_t ReliableTransport = 15;
  /// The acknowledgement of one chunk.
  static constexpr std::uint8_t ReliableCallback = 16;
  /// An order to reconnect to another host and port.
  static constexpr std::uint8_t SwitchPort = 17;
  /// The user id and identity text of a client that has logged in.
  static constexpr std::uint8_t Identify = 18;
  /// One lockstep operation list.
  static constexpr std::uint8_t OperationSync = 19;
  /// A discovery request.
  static constexpr std::uint8_t Broadcast = 20;
  static constexpr std::uint8_t Connect = 21;
  /// The peer has dropped its reliable-transfer state.
  static constexpr std::uint8_t ReliableCallbackClear = 22;
  static constexpr std::uint8_t LocalRT = 23;
  static constexpr std::uint8_t Ping = 24;
  static constexpr std::uint8_t PingCallback = 25;
  /// A request to resend one chunk.
  static constexpr std::uint8_t TakeFrame = 26;
  /// A request to resend a whole reliable frame.
  static constexpr std::uint8_t TakeFrameList = 27;
  /// Another user's endpoint, for a direct connection.
  static constexpr std::uint8_t P2P = 28;
  static constexpr std::uint8_t VarSync = 29;
  /// Operation lists that fill a gap in a client's sequence.
  static constexpr std::uint8_t FillFrame = 30;
  /// Reserved: a record with it is passed on as raw data.
  static constexpr std::uint8_t UpdateArea = 31;

  /// Empty for a value that is not one of the above.
  [[nodiscard]] static std::string_view NameOf(std::uint8_t cmd);
};

}  // namespace Net::Share

namespace Net::Component {

/// The game's commands, which travel in `Operation::Cmd`.
struct Command : Share::NetCmd {
  static constexpr std::uint8_t SyncOperations = 50;
  static constexpr std::uint8_t Input = 51;
  static constexpr std::uint8_t ClientPrepare = 52;
  /// Every client answers it with the goals and scores of all players.
  static constexpr std::uint8_t Settlement = 53;
  static constexpr std::uint8_t LaunchSettlement = 54;
  /// Carries the room's players; a client builds the match and answers with `InitComplete`.
  static constexpr std::uint8_t StartInit = 55;
  /// Input is applied from here on.
  static constexpr std::uint8_t StartBattle = 56;
  static constexpr std::uint8_t InitComplete = 57;
};

}  // namespace Net::Component
