/*
 * Keeps one client's state on the server: its queued records, private remote calls, scene link and
 * the bytes it holds. Until the client has answered, sending is limited by what was heard from its
 * address: `NoteHeard` raises the limit, `NoteRequest` lifts it briefly for a reply, and `Tell`
 * counts what goes out. Packets that do not fit wait in `Hold` until `TakeHeld` lets them go.
 * `Dispose` can cut in on any thread, so the methods that count bytes look at `isDispose` after
 * adding, or leave the clean-up to the end of `Receive`.
 */
#include "net/server/NetPlayer.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "containers/NDebug.h"
#include "net/server/SceneCore.h"

namespace Net::Server {
namespace {

/// An address that has not answered may be sent this many times what came from it, so that a forged one makes the
/// server no amplifier.
constexpr std::int64_t kUnansweredFactor = 3;
/// The reply to a request before the login may go within this many time-outs of the request: once, for its resend is
/// due a time-out after it went.
constexpr double kReplyTimeouts = 1;
void LogFullQueue(const NetPlayer& client) {
  NDebug::LogError(fmt::format("[{0}]数据缓存列表超出限制!", client.UserID));
}

}  // namespace

NetPlayer::NetPlayer(std::shared_ptr<Os::Socket> client)
    : Client(std::move(client)), RemotePoint(Client ? Client->RemoteEndPoint() : std::nullopt) {
  streamOutbox.CountIn(held_);
}

NetPlayer::NetPlayer(const Os::EndPoint& remotePoint) : RemotePoint(remotePoint) { streamOutbox.CountIn(held_); }

NetPlayer::NetPlayer() { streamOutbox.CountIn(held_); }

// The derived part is gone by now, so an override of `Dispose` does not run from here.
NetPlayer::~NetPlayer() { NetPlayer::Dispose(); }

void Describe(Reflect::TypeBuilder<NetPlayer>& type) { type.LiveClass("Net.Server.NetPlayer"); }

Boxed NetPlayer::Self() const { return Reflect::Borrow(*this); }

std::string NetPlayer::ToString() const {
  return fmt::format("[玩家ID:{0}][用户ID:{1}][场景ID:{2}][登录:{3}]", playerID.Get(), UserID, sceneID.Get(),
                     ToText(Login.load()));
}

std::shared_ptr<SceneCore> NetPlayer::Scene() const {
  const auto link = scene_.Get();
  if (!link) return nullptr;
  // The raw pointer is read and turned into an owner under the link's lock. The result is null for
  // a scene whose last owner has already let go.
  const std::lock_guard lock(link->mutex);
  return link->scene != nullptr ? link->scene->weak_from_this().lock() : nullptr;
}

void NetPlayer::SetScene(SceneCore* scene) { scene_ = scene != nullptr ? scene->link_ : nullptr; }

void NetPlayer::Unlink(const SceneCore& scene) {
  // A player without any link passes this test too, so its `sceneID` is still cleared.
  if (const auto link = scene_.Get(); link && link != scene.link_) return;
  SetScene(nullptr);
  sceneID = "";
}

std::shared_ptr<const Bytes> NetPlayer::RemoteAddressBuffer() {
  const auto point = RemotePoint.Get();
  const std::lock_guard lock(stateMutex_);
  // Only a missing buffer is built, so a call before `RemotePoint` is set returns null and a later
  // one can still succeed.
  if (!addressBuffer_ && point) addressBuffer_ = std::make_shared<const Bytes>(point->ToSocketAddress());
  return addressBuffer_;
}

void NetPlayer::Enqueue(bool reliable, Share::RPCModel model) {
  if (CloseSend) return;
  Wire::ModelQueue& queue = reliable ? tcpRPCModels : udpRPCModels;
  if (queue.Count() >= Wire::kMaxQueuedModels) return LogFullQueue(*this);
  queue.Enqueue(std::move(model));
  ScheduleSend();
}

void NetPlayer::CountRelay(std::size_t bytes) {
  relayedBytes_ += bytes;
  held_.Add(static_cast<std::int64_t>(bytes));
  // A disposal meanwhile may have missed these bytes, and nobody else would take them off.
  if (isDispose) ReleaseRelayed();
}

void NetPlayer::ReleaseRelayed() {
  // Two callers at once cannot take the same bytes off twice: the exchange gives the count to one
  // and zero to the other.
  const std::size_t released = relayedBytes_.exchange(0);
  held_.Add(-static_cast<std::int64_t>(released));
}

std::int64_t NetPlayer::ChunkBytes() const {
  // Read once into a local, since `Dispose` may clear `host_` between the test and the call.
  const PlayerHost* host = host_;
  return host != nullptr ? host->ChunkDatagramBytes() : 0;
}

std::int64_t NetPlayer::ProbeBytes() const {
  const PlayerHost* host = host_;
  return host != nullptr ? host->ProbeDatagramBytes() : 0;
}

void NetPlayer::NoteHeard(std::size_t bytes) {
  const auto size = static_cast<std::int64_t>(bytes);
  if (!HasAnswered()) heardBytes_.fetch_add(size, std::memory_order_relaxed);
  if (reliableSender.IsHeld() || hasHeldPackets_.load(std::memory_order_acquire) || proof_.IsWanted()) ScheduleSend();
}

void NetPlayer::NoteRequest(TimePoint now) {
  if (HasAnswered()) return;
  // Starts from whichever is larger, so that the reply has its full room. With 100 bytes heard,
  // 250 told, a chunk of 1000 and a probe of 50, the floor is 300 and the reply ceiling 1350.
  const std::int64_t told = std::max(Floor(), toldBytes_.load());
  // The reply's chunk comes on top of the probe that the request earns.
  replyCeiling_.store(told + ChunkBytes() + ProbeBytes(), std::memory_order_relaxed);
  const std::chrono::duration<double, std::milli> timeouts(kReplyTimeouts * currRto);
  // Stored after the ceiling, and not relaxed, so that a reader who sees this deadline does not
  // pair it with an older ceiling.
  replyUntil_.store(now + std::chrono::duration_cast<Duration>(timeouts));
}

std::int64_t NetPlayer::Floor() const {
  return kUnansweredFactor * heardBytes_.load(std::memory_order_relaxed) +
         repliedBeyondBytes_.load(std::memory_order_relaxed);
}

std::int64_t NetPlayer::Ceiling(TimePoint now) const {
  const std::int64_t floor = Floor();
  return now < replyUntil_.load() ? std::max(floor, replyCeiling_.load(std::memory_order_relaxed)) : floor;
}

// With 100 bytes heard and 450 told in all, 150 lie beyond three times what came. Noting them
// lifts the floor to 450, so 10 more bytes heard allow 30 more at once.
void NetPlayer::Tell(std::int64_t bytes) {
  const std::int64_t told = toldBytes_.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  // Beyond the floor only by a reply, or by an answer that is never left out: the next datagrams from the address then
  // earn their share on top of it, the probes that they ask for first, rather than only once the floor has caught up.
  const std::int64_t beyond = told - kUnansweredFactor * heardBytes_.load(std::memory_order_relaxed);
  std::int64_t counted = repliedBeyondBytes_.load(std::memory_order_relaxed);
  // A failed exchange reloads `counted`, so the loop ends once another thread has noted as much.
  // The value never falls.
  while (beyond > counted && !repliedBeyondBytes_.compare_exchange_weak(counted, beyond, std::memory_order_relaxed)) {
  }
}

std::int64_t NetPlayer::SendAllowance(TimePoint now) {
  if (Client != nullptr) return std::numeric_limits<std::int64_t>::max();
  // A wanted probe keeps its room, which can push the difference below zero: with 100 heard, 280
  // told and a probe of 50, it is 250 - 280, and the allowance is 0.
  if (!HasAnswered()) return std::max<std::int64_t>(0, CeilingBelowProbe(now) - toldBytes_);
  return std::numeric_limits<std::int64_t>::max();  // The reliable sender's window bounds it.
}

bool NetPlayer::NoteTold(std::size_t bytes, TimePoint now, bool mayBeLeftOut) {
  if (HasAnswered()) return true;
  const auto size = static_cast<std::int64_t>(bytes);
  // What may not be left out skips this test, and `Tell` lifts the floor if it goes past it.
  if (mayBeLeftOut && toldBytes_.load(std::memory_order_relaxed) + size > CeilingBelowProbe(now)) return false;
  Tell(size);
  return true;
}

bool NetPlayer::MayProbe(std::size_t bytes, TimePoint now) const {
  return toldBytes_.load(std::memory_order_relaxed) + static_cast<std::int64_t>(bytes) <= Ceiling(now);
}

void NetPlayer::NoteChunkSent(std::size_t bytes) {
  if (Client != nullptr || HasAnswered()) return;
  Tell(static_cast<std::int64_t>(bytes));
}

void NetPlayer::NoteSilence() { reliableSender.NoteSilence(); }

int NetPlayer::CountUnacknowledgedPass() {
  const std::int64_t acknowledged = reliableSender.AcknowledgedBytes();
  // If 500 bytes stay acknowledged over three passes with data in flight, the passes give 0, 1 and
  // 2. A new acknowledgement, or nothing in flight, starts again at 0.
  if (reliableSender.BytesInFlight() == 0 || acknowledged != passAcknowledgedBytes_) {
    passAcknowledgedBytes_ = acknowledged;
    return unacknowledgedPasses_ = 0;
  }
  return ++unacknowledgedPasses_;
}

void NetPlayer::Hold(Bytes packet) {
  // The limit is on the sum, so a small packet may still be kept after a larger one was turned
  // away.
  if (heldPacketBytes_ + packet.size() > Wire::kMaxDatagramBytes) return;
  heldPacketBytes_ += packet.size();
  heldPackets_.push_back(std::move(packet));
  hasHeldPackets_.store(true, std::memory_order_release);
}

void NetPlayer::ReleaseUnsent() {
  // Swapping with an empty vector frees the storage, which `clear` would keep.
  std::vector<Bytes>().swap(heldPackets_);
  heldPacketBytes_ = 0;
  hasHeldPackets_.store(false, std::memory_order_release);
  // The frames go with the reset that the disposal asked for.
  reliableSender.ApplyFeedback([](int, int) {});
}

std::vector<Bytes> NetPlayer::TakeHeld(TimePoint now) {
  if (!hasHeldPackets_.load(std::memory_order_relaxed)) return {};
  std::size_t taken = 0;
  // Stops at the first packet that does not fit, so that no later one overtakes it. `NoteTold` has
  // by then counted those taken as told, so the caller is to send them.
  while (taken < heldPackets_.size() && NoteTold(heldPackets_[taken].size(), now))
    heldPacketBytes_ -= heldPackets_[taken++].size();
  std::vector<Bytes> packets(std::make_move_iterator(heldPackets_.begin()),
                             std::make_move_iterator(heldPackets_.begin() + static_cast<std::ptrdiff_t>(taken)));
  heldPackets_.erase(heldPackets_.begin(), heldPackets_.begin() + static_cast<std::ptrdiff_t>(taken));
  hasHeldPackets_.store(!heldPackets_.empty(), std::memory_order_release);
  return packets;
}

std::int64_t NetPlayer::CountSpill() {
  const auto spilled = reliableReceiver.SpillBytes() + static_cast<std::int64_t>(streamSplitter.PendingBytes());
  // Negative when the spill has shrunk: 700 bytes after 1000 take 300 off the count.
  const std::int64_t growth = spilled - countedSpillBytes_.exchange(spilled);
  held_.Add(growth);
  return growth;
}

void NetPlayer::CountInFlight() {
  const std::int64_t inFlight = reliableSender.BytesInFlight();
  held_.Add(inFlight - countedInFlightBytes_.exchange(inFlight));
  // A disposal may have zeroed the count just before the exchange above put it back. Whichever
  // exchange comes last finds zero, so the bytes come off once.
  if (isDispose) held_.Add(-countedInFlightBytes_.exchange(0));
}

void NetPlayer::ScheduleSend() {
  if (PlayerHost* host = host_) host->ScheduleSend(*this);
}

void NetPlayer::AddRpc(const Boxed& target, bool append) {
  if (!append && Rpcs.HasTarget(target)) return;
  for (Share::RPCMethod& rpc : Wire::MarkedMethodsOf(target)) {
    if (const std::string& name = rpc.method->Name(); Rpcs.Find(name)) {
      NDebug::LogError("添加客户端私有Rpc错误！Rpc方法" + name +
                       "使用同一函数名，这是不允许的，字典键值无法添加相同的函数名！");
    } else {
      Rpcs.Add(std::move(rpc));
    }
  }
  varSyncInfos.Add(target);
  if (PlayerHost* host = host_; host != nullptr && varSyncInfos.Count() > 0) host->WatchVariables(*this);
}

void NetPlayer::AddRpcHandle(const Boxed& target) {
  for (Share::RPCMethod& rpc : Wire::MarkedMethodsOf(target)) {
    const std::string& name = rpc.method->Name();
    // Bound even if the name is taken, so that the mask then leads to the method already listed.
    Rpcs.Masks().Bind(Wire::MaskOf(rpc), name);
    if (Rpcs.Find(name)) {
      NDebug::LogWarning("Rpc函数冲突(同名): " + name + ", 请修改函数名称! Rpc函数名是唯一的...");
    } else {
      Rpcs.Add(std::move(rpc));
    }
  }
}

void NetPlayer::RemoveRpc(const Boxed& target) { Rpcs.RemoveTarget(target); }

void NetPlayer::OnRpcExecute(const Share::RPCModel& model) {
  const auto name = Rpcs.Masks().NameOf(model);
  const auto methods = name ? Rpcs.Find(*name) : nullptr;
  // Targets are held weakly. A method whose target is gone counts as not found, and such entries
  // are swept out before the warning.
  if (methods && !methods->front().IsOrphaned()) return methods->front().Invoke(model.pars);
  Rpcs.RemoveGone();
  NDebug::LogWarning(fmt::format("没有找到:{}的Rpc方法,请使用netPlayer.AddRpcHandle方法注册!", name.value_or("")));
}

bool NetPlayer::OnUnClientRequest(const Share::RPCModel& model) {
  PlayerHost* host = host_;
  return host == nullptr || host->AskToLogIn(*this, model);
}

void NetPlayer::OnStart() { NDebug::Log("玩家[" + playerID.Get() + "]登录了游戏..."); }

void NetPlayer::Dispose() {
  if (isDispose.exchange(true)) return;
  host_ = nullptr;
  CloseSend = true;
  Login = false;
  heart = 0;
  if (Client && !lingers_) Client->Close();
  Rpcs.Clear();
  reliableSender.Reset();
  tcpRPCModels.Clear();
  udpRPCModels.Clear();
  // A connection that outlives its player to take its last packets closes the outbox when it ends.
  if (!lingers_) streamOutbox.Close();
  ReleaseRelayed();
  held_.Add(-countedInFlightBytes_.exchange(0));

  const std::lock_guard lock(stateMutex_);
  addressBuffer_ = nullptr;
  // `isDispose` was set before this lock was taken, so a `Receive` that is under way sees it on
  // locking again, and one that starts later does no work.
  if (!isReceiving_) DropReceived();
}

void NetPlayer::Receive(FunctionRef<void()> work) {
  std::unique_lock lock(stateMutex_);
  if (isDispose) return;
  isReceiving_ = true;
  // The work runs unlocked, so that a `Dispose` called from within it can take the mutex without a
  // deadlock.
  lock.unlock();

  Wire::FirstFailure failure;
  // A failure is kept until the end: if it left here, `isReceiving_` would stay set and a later
  // disposal would never drop the receive state.
  failure.Run(work);

  lock.lock();
  isReceiving_ = false;
  if (isDispose) DropReceived();
  failure.Rethrow();
}

void NetPlayer::DropReceived() {
  // Takes off exactly what `CountSpill` last counted, and leaves zero so that a repeat takes
  // nothing.
  held_.Add(-countedSpillBytes_.exchange(0));
  reliableReceiver.Reset();
  reliableReceiver.Spill().Remove();
  streamSplitter.Reset();
  streamSplitter.Spill().Remove();
}

}  // namespace Net::Server
