#pragma once

#include <cstdint>

#include "platform/reflect/Describe.h"

namespace Net::Share {

/// Marks a described method as remotely callable: `type.Method("Login", &Lobby::Login, Rpc(NetCmd::SafeCall))`.
struct RPCFun {
  using MarkedAs = RPCFun;

  /// The command under which the method is registered.
  std::uint8_t cmd = 0;
  /// An alias under which calls may travel in place of the method's name; 0 for none.
  std::uint16_t mask = 0;
  const Reflect::Type* attachedType = nullptr;

  constexpr RPCFun() = default;
  constexpr explicit RPCFun(std::uint8_t cmd, std::uint16_t mask = 0) : cmd(cmd), mask(mask) {}
};

struct Rpc : RPCFun {
  using RPCFun::RPCFun;
};

struct rpc : RPCFun {
  using RPCFun::RPCFun;
};

void Describe(Reflect::TypeBuilder<RPCFun>& type);

}  // namespace Net::Share
