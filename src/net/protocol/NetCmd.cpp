/*
 * Turns a command byte of the base protocol into its name by a table lookup, with the byte itself
 * as the index.
 */
#include "net/protocol/NetCmd.h"

#include <array>

namespace Net::Share {

// Knows the NetCmd values 0 to 31 only. Command inherits it, but the game's own commands have no
// entry: 8 gives "SendHeartbeat", while 53, Command::Settlement, gives an empty view. The views
// point at string literals, so a caller may keep them for as long as the program runs.
std::string_view NetCmd::NameOf(std::uint8_t cmd) {
  // The position of each string must equal the value of its constant, so LocalRT stands at 23,
  // apart from Local at 3. The size comes from UpdateArea, the highest value: a string too many
  // fails to compile, but one too few leaves an empty name at the end and one left out of the
  // middle shifts all that follow. A command added above 31 needs a new size as well as a string.
  static constexpr std::array<std::string_view, UpdateArea + 1> kNames{"EntityRpc",
                                                                       "CallRpc",
                                                                       "SafeCall",
                                                                       "Local",
                                                                       "Scene",
                                                                       "SceneRT",
                                                                       "Notice",
                                                                       "NoticeRT",
                                                                       "SendHeartbeat",
                                                                       "RevdHeartbeat",
                                                                       "ThreadRpc",
                                                                       "QuitGame",
                                                                       "OtherCmd",
                                                                       "ExceededNumber",
                                                                       "BlockConnection",
                                                                       "ReliableTransport",
                                                                       "ReliableCallback",
                                                                       "SwitchPort",
                                                                       "Identify",
                                                                       "OperationSync",
                                                                       "Broadcast",
                                                                       "Connect",
                                                                       "ReliableCallbackClear",
                                                                       "LocalRT",
                                                                       "Ping",
                                                                       "PingCallback",
                                                                       "TakeFrame",
                                                                       "TakeFrameList",
                                                                       "P2P",
                                                                       "VarSync",
                                                                       "FillFrame",
                                                                       "UpdateArea"};
  // The bounds test must come before the lookup, since a byte can reach 255. The fallback view has
  // a null data pointer, so test it with empty() before handing it to code that expects a C
  // string.
  return cmd < kNames.size() ? kNames[cmd] : std::string_view();
}

}  // namespace Net::Share
