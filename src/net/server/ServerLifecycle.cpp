/*
 * Brings the server up, runs its periodic loops and takes it down again. Start prepares hooks,
 * logging and RPC registration, then opens the socket, then resets leftover state and launches the
 * threads; Close goes the other way, stopping the threads before it drops players, socket and
 * registrations. A non-null Server marks a running server, and lifecycleMutex_ keeps starting and
 * closing apart. The loops for scenes, traffic and variables work until IsRunning() turns false,
 * and contain exceptions so that one failure does not end the thread.
 */
#include <fmt/core.h>

#include "net/protocol/NetCmd.h"
#include "net/server/Contain.h"
#include "net/server/ServerCore.h"

namespace Net::Server {

using namespace std::chrono_literals;

ServerCore::ServerCore() { Os::CreateFolder(rootPath / "reliable"); }

void ServerCore::Start(std::uint16_t port) {
  const bool isOutside = threads.JoinStopped();
  const std::lock_guard lock(lifecycleMutex_);
  if (Server.Get()) throw InvalidOperationError("服务器已经运行，不可重新启动，请先关闭后在重启服务器");
  if (!isOutside) throw InvalidOperationError("A server cannot be started from one of its own threads.");
  if (MaxThread < 1) throw ArgumentOutOfRangeError("MaxThread");
  if (UnpackThreads < 1) throw ArgumentOutOfRangeError("UnpackThreads");
  Port = port;
  try {
    Prepare();
    OpenSockets(port);
  } catch (...) {
    CloseSockets();
    Unprepare();
    throw;
  }
  StartThreads();
  RaiseStartupCompleted();
}

void ServerCore::Prepare() {
  // Set before the steps below, so that if one of them throws, Start's call to Unprepare still
  // undoes those already made.
  isPrepared_ = true;
  ChainHooks();
  InstallDefaults();
  boundLog_ = NDebug::BindLogAll(Log);
  RaiseStarting();
  ClaimInstance();
  if (const Reflect::Type* type = Reflect::Type::OfObject(typeid(*this))) {
    // The cast to void* yields the address of the most derived object, which is what the type
    // found through typeid describes; a plain this could point at a base inside it.
    self_ = Boxed(Reflect::MutableView{type, dynamic_cast<void*>(this)}, nullptr);
    AddRpcHandle(self_, /*append=*/true);
  }
}

void ServerCore::Unprepare() {
  if (!std::exchange(isPrepared_, false)) return;
  if (self_) RemoveRpc(std::exchange(self_, {}));
  ReleaseInstance();
  UnchainHooks();
  NDebug::RemoveLogAll(std::exchange(boundLog_, {}));
}

void ServerCore::OpenSockets(std::uint16_t port) {
  const auto socket = OpenDatagramSocket(Os::SocketKind::Udp, {BindAddress, port});
  // Read back from the socket, because port 0 lets the system choose one. Server is set last, so a
  // failed open leaves it null.
  Port = socket->LocalEndPoint().port;
  Server = socket;
}

void ServerCore::CloseSockets() {
  if (const auto socket = Server.Exchange(nullptr)) socket->Close();
}

void ServerCore::StartThreads() {
  exceededNumber = 0;
  blockConnection = 0;
  TakeAll([](auto...) {});
  schedule_.Clear();
  revdDataBeProcesseds_.clear();
  sendDataBeProcesseds_.clear();
  threadNum_ = 0;
  roster_.Open();
  IsRunServer = true;

  for (int number = 0; number < MaxThread; ++number) StartWorkerPair(number);
  unpackShare_.Clear();
  for (int number = 0; number < UnpackThreads; ++number) {
    threads.Start(fmt::format("UnpackHandle{}", number), [this] { UnpackHandle(); });
  }
  threads.Start("SendDataHandle", [this] { SendDataHandle(); });
  threads.Start("HeartUpdate", [this] { CheckHeartHandle(); });
  threads.Start("DataTrafficThread", [this] { DataTrafficThread(); });
  threads.Start("SceneUpdateHandle", [this] { SceneUpdateHandle(); });
  threads.Start("VarSyncHandler", [this] { VarSyncHandler(); });
  // Last, so that what arrives finds its queues and workers in place.
  StartReceiving();
}

void ServerCore::StartWorkerPair(int number) {
  // Each worker's lambda shares ownership of its queue, so clearing the vectors does not free a
  // queue still in use.
  const auto received = revdDataBeProcesseds_.emplace_back(std::make_shared<ReceiveQueue>());
  const auto toSend = sendDataBeProcesseds_.emplace_back(std::make_shared<SendQueue>());
  threads.Start(fmt::format("RevdDataHandle{}", number), [this, received] { RevdDataHandle(*received); });
  threads.Start(fmt::format("ProcessSend{}", number), [this, toSend] { ProcessSend(*toSend); });
}

void ServerCore::Close() {
  StopThreads();
  const std::lock_guard lock(lifecycleMutex_);
  DropPlayers();
  CloseSockets();
  // Logged before Unprepare removes the log binding.
  NDebug::Log("服务器已关闭！");
  Unprepare();
}

void ServerCore::CloseIfRunning() {
  // Joining first lets a close under way on one of the server's threads finish, so Server is
  // tested afterwards.
  StopThreads();
  if (Server.Get()) Close();
}

void ServerCore::StopThreads() {
  {
    // Start holds this lock until its threads are launched, so a stop cannot fall in between and
    // have its flag overwritten.
    const std::lock_guard lock(lifecycleMutex_);
    IsRunServer = false;
    threads.RequestStop();
  }
  // Without the lock, because one of the threads may be closing the server too.
  threads.JoinStopped();
}

void ServerCore::DropPlayers() {
  for (const PlayerPtr& player : roster_.Close()) Contain(Level::Error, "", [&] { player->Dispose(); });
  scenes_.ForgetPlayers();
  playersWithVariables_.Clear();
  for (const auto& queue : revdDataBeProcesseds_) queue->Clear();
  unpackShare_.Clear();
  for (const auto& queue : sendDataBeProcesseds_) queue->Clear();
}

void ServerCore::SceneUpdateHandle() {
  while (Os::Sleep(std::chrono::milliseconds(GlobalData::SyncSceneTime)) && IsRunning()) UpdateScenes();
}

void ServerCore::UpdateScenes() {
  const auto scenes = scenes_.scenes.Values();
  const auto tick = [&](std::size_t index) {
    const ThreadTable::Inside inside(threads);
    Contain(Level::Error, "场景更新异常:", [&] {
      // If this throws, the scene misses its events for this pass, while the other scenes still
      // run.
      scenes[index]->Update(*this, Share::NetCmd::OperationSync);
      scenes[index]->Event.UpdateEvent();
    });
  };
  scenePass_.Run(scenes.size(), tick);
}

void ServerCore::RouteOperations(NetPlayer& client, const Share::OperationList& list) {
  // True means the player consumed the list; otherwise its scene gets it, and without a scene it
  // is dropped.
  if (client.OnOperationSync(list)) return;
  if (const auto scene = scenes_.scenes.Find(client.sceneID)) scene->UntypedOnOperationSync(client, list);
}

void ServerCore::DataTrafficThread() {
  while (Os::Sleep(1s) && IsRunning()) Contain(Level::Error, "", [&] { RaiseNetworkDataTraffic(*this); });
}

void ServerCore::WatchVariables(NetPlayer& client) {
  playersWithVariables_.TryAdd(client.UserID, client.shared_from_this());
  // Notified after the add, so that the woken thread's next snapshot holds the player.
  variablesAdded_.Notify();
}

void ServerCore::VarSyncHandler() {
  while (Os::Sleep(1ms) && IsRunning()) {
    const auto players = playersWithVariables_.Values();
    if (players.empty()) variablesAdded_.Wait();
    for (const PlayerPtr& player : players) Contain(Level::Error, "", [&] { SyncVariables(*player); });
  }
}

void ServerCore::SyncVariables(NetPlayer& client) {
  // RemoveClient does not touch this table, so a removed player's entry is dropped here on a later
  // pass.
  if (client.IsRemoved()) {
    playersWithVariables_.TryRemove(client.UserID, &client);
  } else if (Bytes changes = client.varSyncInfos.TakeChanges(); !changes.empty()) {
    SendRT(client, Share::NetCmd::VarSync, std::move(changes));
  }
}

}  // namespace Net::Server
