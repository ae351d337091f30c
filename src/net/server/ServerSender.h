#pragma once

#include <ranges>

#include "net/server/Message.h"

namespace Net::Server {

class NetPlayer;

/// The send operations, for any thread. They take the arguments that `Message` lists, and only queue: a player that is
/// closed is passed over, and what is too large or finds its queue full is dropped with an error in the log.
///
///     server.SendRT(client, "Welcome", name, level);
///     server.Multicast(room.Clients(), /*reliable=*/true, kChatCmd, bytes);
///
/// A call's parameters are serialized later, on the send thread, so a shared object among them must not change.
class ServerSender {
 public:
  /// Unreliable, unless the arguments say otherwise.
  template <class... Args>
  void Send(NetPlayer& client, Args&&... args) {
    SendMessage(client, Message(std::forward<Args>(args)...));
  }

  /// Reliable. An object needs a command above 29.
  template <class... Args>
  void SendRT(NetPlayer& client, Args&&... args) {
    SendMessage(client, Message(/*isReliable=*/true, std::forward<Args>(args)...));
  }

  /// `clients` holds plain or shared pointers, which may be null. A call by name is serialized once for all of them.
  /// Bytes with neither command nor flag go out under `CallRpc`, and an object needs a command above 29.
  template <std::ranges::range Clients, class... Args>
  void Multicast(const Clients& clients, Args&&... args) {
    Message message(std::forward<Args>(args)...);
    if (!PrepareMulticast(message)) return;
    for (const auto& client : clients) {
      if (client) QueueModel(*client, message.reliable.value_or(false), message.model);
    }
  }

 protected:
  ~ServerSender() = default;

  /// Where every send ends, once for each player.
  virtual void QueueModel(NetPlayer& client, bool reliable, Share::RPCModel model);

 private:
  [[nodiscard]] virtual int ChunkBytes() const = 0;
  [[nodiscard]] virtual Bytes SerializeCall(const Share::RPCModel& model) = 0;

  void SendMessage(NetPlayer& client, Message message);
  [[nodiscard]] bool PrepareMulticast(Message& message);
  [[nodiscard]] bool Fits(const Share::RPCModel& model, bool inOneDatagram) const;
};

/// What a scene's tick sends through.
template <class Player>
using IServerSendHandle = ServerSender;

}  // namespace Net::Server
