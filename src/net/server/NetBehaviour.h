#pragma once

#include <vector>

#include "net/server/ServerBase.h"

namespace Net::Server {

/// Registers remote-call targets with a server.
template <class Player, class Scene>
struct NetBehaviour {
  using Server = ServerBase<Player, Scene>;

  /// With the server that is `Instance`.
  static void AddRpcs(const Boxed& target) {
    Server* server = Server::Instance;
    if (server == nullptr) throw NullReferenceError("No server of these classes is running.");
    AddRpcs(*server, target);
  }

  static void AddRpcs(Server& server, const Boxed& target, bool append = false) { server.AddRpcHandle(target, append); }
  static void RemoveRpc(Server& server, const Boxed& target) { server.RemoveRpc(target); }

  /// The methods of `target` that are marked as remote calls, in the order of its description.
  [[nodiscard]] static std::vector<Share::RPCMethod> GetRpcs(const Boxed& target) {
    return Wire::MarkedMethodsOf(target);
  }
};

}  // namespace Net::Server
