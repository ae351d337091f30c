#pragma once

#include <cstdint>

#include "platform/reflect/Describe.h"

namespace Net::Share {

enum class NetworkState : std::uint8_t {
  None,
  Connected,
  ConnectFailed,
  TryToConnect,  ///< An attempt to reconnect has failed, and another follows.
  Disconnect,
  ConnectLost,
  ConnectClosed,
  Connection,  ///< A handshake is under way.
  Reconnect,
  ExceededNumber,   ///< Too many clients wait to log in.
  BlockConnection,  ///< The server is full.
};

void Describe(Reflect::TypeBuilder<NetworkState>& type);

}  // namespace Net::Share
