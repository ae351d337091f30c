#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/protocol/Operation.h"
#include "net/server/AddressProof.h"
#include "net/server/CostlyReads.h"
#include "net/server/QueueRecords.h"
#include "net/server/QuitNotice.h"
#include "net/server/Roster.h"
#include "net/server/StreamOutbox.h"
#include "net/server/UnpackAllowance.h"
#include "net/wire/BodyWriter.h"
#include "net/wire/ReliableReceiver.h"
#include "net/wire/ReliableSender.h"
#include "net/wire/RpcTable.h"
#include "net/wire/StreamSplitter.h"
#include "net/wire/VarSyncTable.h"
#include "platform/base/Guarded.h"
#include "platform/os/Socket.h"

namespace Net::Share {
struct MessageModel;
}

namespace Net::Server {

class NetPlayer;
class SceneCore;
struct SceneLink;

/// What a player needs of the server that admitted it.
class PlayerHost {
 public:
  virtual bool AskToLogIn(NetPlayer& client, const Share::RPCModel& model) = 0;
  virtual void ScheduleSend(NetPlayer& client) = 0;
  virtual void WatchVariables(NetPlayer& client) = 0;
  /// A chunk's datagram with every head that a transport puts on it: what the reply to a request may add to the cap.
  [[nodiscard]] virtual std::int64_t ChunkDatagramBytes() const = 0;
  /// A probe's datagram with every head that a transport puts on it.
  [[nodiscard]] virtual std::int64_t ProbeDatagramBytes() const = 0;

 protected:
  ~PlayerHost() = default;
};

/// The server's record of one client, which a game derives from. It is always owned by a `std::shared_ptr`: keep one to
/// hold on to a player beyond a hook.
///
/// Describe the derived class to have its remote-call methods and synchronised variables collected at login.
class NetPlayer : public std::enable_shared_from_this<NetPlayer> {
 public:
  /// Set at admission, like `UserID`. Null unless the player has a stream.
  std::shared_ptr<Os::Socket> Client;
  int UserID = 0;

  /// Where its datagrams go.
  Guarded<std::optional<Os::EndPoint>> RemotePoint;
  Guarded<std::optional<Os::EndPoint>> TcpRemoteEndPoint;

  /// `UserID` as text, until the game gives it another while it decides on the login.
  Guarded<std::string> playerID;

  /// Empty once the player has left a scene for none.
  Guarded<std::string> sceneID{"MainScene"};

  /// The login deadline, on the server's clock.
  std::atomic<TimePoint> LastTime = TimePoint::min();
  std::atomic<bool> Login = false;
  std::atomic<bool> IsServer = false;
  std::atomic<bool> isDispose = false;
  std::atomic<bool> CloseSend = false;

  /// Heartbeat passes since the last record.
  std::atomic<int> heart = 0;

  /// Counts the bytes of a datagram from the player's address, on the receiving thread, and wakes a send pass that
  /// waits for them.
  void NoteHeard(std::size_t bytes);

  /// Notes a request before the login, at `now` on the server's clock, whose reply may take up to a chunk beyond what
  /// the player may be sent, for a time-out, so that it goes at once.
  void NoteRequest(TimePoint now);

  /// Notes a record. Writes only when a heartbeat pass has counted, so that a busy player's records leave the fields
  /// beside it to the threads that read them.
  void Heard() {
    if (heart.load(std::memory_order_relaxed) != 0) heart = 0;
  }

  /// Milliseconds between resends.
  std::atomic<double> currRto = 50;

  /// True once the client has proved that it reads at its address: it has a stream, or it has echoed a ping that only
  /// the server could make (see `AddressProof`). Until then the server sends it only a few times what it has received
  /// from there, and a reply to a request, since the address may be forged, and holds the rest for it within its cap.
  [[nodiscard]] bool HasAnswered() const { return Client != nullptr || proof_.IsProven(); }

  /// The private remote-call methods, one to a name, and the synchronised variables.
  Wire::RpcTable Rpcs;
  Wire::VarSyncTable varSyncInfos;

  // The transport's own state. The queues are filled through `Enqueue`, which also wakes the send thread.
  Wire::ModelQueue tcpRPCModels;
  Wire::ModelQueue udpRPCModels;
  Wire::ReliableSender reliableSender;      ///< For the send pass.
  Wire::ReliableReceiver reliableReceiver;  ///< For the receive worker.
  Wire::StreamSplitter streamSplitter;      ///< For the receive worker.
  StreamOutbox streamOutbox;
  std::weak_ptr<ReceiveQueue> revdDataBeProcessed;
  std::weak_ptr<SendQueue> sendDataBeProcessed;

  NetPlayer();
  explicit NetPlayer(std::shared_ptr<Os::Socket> client);
  explicit NetPlayer(const Os::EndPoint& remotePoint);
  virtual ~NetPlayer();

  /// Null when the player is in no scene, or in one that no `std::shared_ptr` owns.
  [[nodiscard]] virtual std::shared_ptr<SceneCore> Scene() const;
  virtual void SetScene(SceneCore* scene);

  /// True from the moment that the server begins to remove the player.
  [[nodiscard]] bool IsRemoved() const { return standing_ == Standing::Removed || isDispose; }

  /// `RemotePoint` as the system's socket address; the same bytes until the player is disposed. Null without one.
  [[nodiscard]] std::shared_ptr<const Bytes> RemoteAddressBuffer();

  [[nodiscard]] virtual std::string ToString() const;

  /// Queues a record for the next send pass. A full queue drops it with an error in the log.
  void Enqueue(bool reliable, Share::RPCModel model);

  /// Collects the remote-call methods, without their masks, and the synchronised variables of `target` or of the player
  /// itself. A target is held weakly, and collected only once unless `append` is set.
  void AddRpc(const Boxed& target, bool append = false);
  void AddRpc(std::same_as<bool> auto append) { AddRpc(Self(), append); }

  /// Collects the methods of `target` with their masks.
  void AddRpcHandle(const Boxed& target);
  void RemoveRpc(const Boxed& target);

  /// The player as a parameter or a target, with its own class if that is described.
  [[nodiscard]] Boxed Self() const;

  /// Ends the connection and drops what is queued. From any thread; only the first call does anything.
  virtual void Dispose();

  /// Decides on the login when the first request is a call to the player. By default the server decides, as it does for
  /// every other request.
  virtual bool OnUnClientRequest(const Share::RPCModel& model);
  virtual bool OnWSUnClientRequest(const Share::MessageModel& /*model*/) { return true; }

  /// A record that the server does not handle itself.
  virtual void OnRevdBufferHandle(const Share::RPCModel& /*model*/) {}
  virtual void OnWSRevdBuffer(const Share::MessageModel& /*model*/) {}
  virtual void OnRemoveClient() {}

  /// Runs one of the private methods.
  virtual void OnRpcExecute(const Share::RPCModel& model);

  /// The player has logged in.
  virtual void OnStart();

  /// Once in each tick of its scene.
  virtual void OnUpdate() {}
  virtual void OnEnter() {}
  virtual void OnExit() {}

  /// Its scene was removed with the player still in it.
  virtual void OnRemove() {}

  /// Returning true keeps the list from the scene.
  virtual bool OnOperationSync(const Share::OperationList& /*list*/) { return false; }
  virtual void Close() {}

 private:
  friend class Roster;
  friend class SceneCore;
  friend class SceneDirectory;
  friend class SendSchedule;
  friend class ServerCore;
  friend class StreamTransport;

  /// Runs `work` on the receive state, unless the player is disposed. A disposal meanwhile leaves that state for the
  /// end of this call to drop, so that neither has to wait for the other.
  void Receive(FunctionRef<void()> work);
  void DropReceived();
  void ScheduleSend();

  /// Forgets the relayed bytes, which a send pass has taken on.
  void ReleaseRelayed();

  /// What reliable chunks may still go to the player at `now`: before it has answered, a share of what came from its
  /// address; then the maximum, since the reliable sender's window bounds what is in flight. For the send pass.
  [[nodiscard]] std::int64_t SendAllowance(TimePoint now);

  /// Counts a plain datagram that is sent to the player's address. False, when it does not fit the allowance of an
  /// address that has not answered, for one that may be left out; one that may not is counted all the same.
  bool NoteTold(std::size_t bytes, TimePoint now, bool mayBeLeftOut = true);
  /// Counts a reliable chunk that goes to the player, within `SendAllowance`.
  void NoteChunkSent(std::size_t bytes);

  /// Shrinks the reliable sender's window to its least size, after a silence of the peer. From the heartbeat.
  void NoteSilence();
  /// Heartbeat passes in a row that have found reliable data in flight to the player and no new acknowledgement.
  int CountUnacknowledgedPass();

  /// What may have been told an address that has not answered, at `now`, probes included.
  [[nodiscard]] std::int64_t Ceiling(TimePoint now) const;
  /// The same for all but the probes: while one waits to go, it keeps its room above this.
  [[nodiscard]] std::int64_t CeilingBelowProbe(TimePoint now) const {
    return Ceiling(now) - (proof_.IsWanted() ? ProbeBytes() : 0);
  }
  [[nodiscard]] std::int64_t ChunkBytes() const;
  [[nodiscard]] std::int64_t ProbeBytes() const;

  /// Whether a probe of `bytes` fits what may be told the address at `now`. The send pass counts it as it goes.
  [[nodiscard]] bool MayProbe(std::size_t bytes, TimePoint now) const;
  /// Three times what came from the address, and what replies have taken it beyond that.
  [[nodiscard]] std::int64_t Floor() const;
  /// Counts `bytes` more told, which fitted the ceiling.
  void Tell(std::int64_t bytes);

  /// Keeps a packet that the allowance does not cover for `TakeHeld`, unless that would keep more than the largest
  /// datagram. For the send pass.
  void Hold(Bytes packet);
  /// The packets kept by `Hold` that the allowance now covers, in order; all of them once the player has answered.
  [[nodiscard]] std::vector<Bytes> TakeHeld(TimePoint now);

  /// Brings the server's count of what the player holds up to date with its spill files, on the receive worker. Returns
  /// the growth since the last call.
  std::int64_t CountSpill();

  /// Brings the count up to date with the reliable frames in flight to the player, after its share of a send pass.
  void CountInFlight();

  /// What the player holds of the server, in bytes: its spill files and what waits to be sent to it, as last counted.
  [[nodiscard]] std::int64_t HoldingBytes() const { return held_.Bytes(); }
  [[nodiscard]] std::int64_t SpillBytes() const { return countedSpillBytes_; }

  /// What waits to be sent to the player: relays that no send pass has taken on yet, frames that it has not
  /// acknowledged, and what its stream has not taken.
  [[nodiscard]] std::int64_t WaitingBytes() const {
    return static_cast<std::int64_t>(relayedBytes_ + streamOutbox.UnsentBytes()) + countedInFlightBytes_;
  }

  /// Counts a payload that a peer has asked to be passed on to this player, or a record that is held for it until it
  /// answers, until a send pass has taken it on.
  void CountRelay(std::size_t bytes);

  /// Gives back the memory of what was to be sent, once the player is disposed. For the send pass.
  void ReleaseUnsent();

  /// Forgets `scene`, unless the player has moved on to another.
  void Unlink(const SceneCore& scene);

  std::atomic<PlayerHost*> host_ = nullptr;
  std::atomic<bool> lingers_ = false;  // Its transport closes the connection and the outbox, after the disposal.
  // What waits for it to answer can never fit, and the send thread is to remove it.
  std::atomic<bool> mustLeave_ = false;
  Guarded<std::shared_ptr<SceneLink>> scene_;

  std::mutex stateMutex_;
  bool isReceiving_ = false;
  HeldShare held_;                                      // Counted in the server's pools from admission on.
  std::atomic<std::int64_t> countedSpillBytes_ = 0;     // Written by the receive state only.
  std::atomic<std::int64_t> countedInFlightBytes_ = 0;  // Written by the send pass, and by `Dispose`.
  CostlyReads costlyReads_;                             // By the thread that reads the player.
  std::atomic<int> streamReadsQueued_ = 0;              // Not read by the worker yet; the stream waits for them.
  UnpackAllowance unpackAllowance_;
  QuitNotice quitNotice_;
  AddressProof proof_;
  std::shared_ptr<const Bytes> addressBuffer_;

  // The roster's: where the player stands, and the keys that it is listed under.
  std::atomic<Standing> standing_ = Standing::New;
  Os::EndPoint listedPoint_;
  std::string listedId_;
  std::atomic<bool> isQuiet_ = false;  // A datagram client that has sent nothing but connect frames.

  // The send pass's.
  std::mutex sendMutex_;
  std::atomic<bool> isScheduled_ = false;
  NetPlayer* nextReady_ = nullptr;             // While scheduled.
  std::shared_ptr<NetPlayer> readyHold_;       // While scheduled.
  std::atomic<std::size_t> relayedBytes_ = 0;  // Since a pass last left both queues empty.

  // What went each way between the server and the player's address, until it answered; what replies have taken it
  // beyond three times what came, which holds nothing back after them; and how far a reply to its last request may take
  // what was told, until when.
  std::atomic<std::int64_t> heardBytes_ = 0;
  std::atomic<std::int64_t> toldBytes_ = 0;
  std::atomic<std::int64_t> repliedBeyondBytes_ = 0;
  std::atomic<std::int64_t> replyCeiling_ = 0;
  std::atomic<TimePoint> replyUntil_ = TimePoint::min();

  std::int64_t passAcknowledgedBytes_ = 0;  // The heartbeat's.
  int unacknowledgedPasses_ = 0;            // The heartbeat's.
  std::vector<Bytes> heldPackets_;          // The send pass's.
  std::size_t heldPacketBytes_ = 0;
  std::atomic<bool> hasHeldPackets_ = false;
  TimePoint nextVisit_ = TimePoint::max();
};

void Describe(Reflect::TypeBuilder<NetPlayer>& type);

/// An owner of a player or a scene, with its own class.
template <class Object>
[[nodiscard]] std::shared_ptr<Object> SharedFrom(Object& object) {
  return std::static_pointer_cast<Object>(object.shared_from_this());
}

}  // namespace Net::Server
