/*
 * Connects each network state with its event and with the matching method of a bound
 * INetworkHandle. The table kStateEvents drives all of it: binding, removing, raising and sweeping
 * walk or search its rows, so a new state needs only a new row. subscriptions_ remembers which
 * handlers belong to which bound object, and mutex_ guards that list but not the events
 * themselves.
 */
#include "net/client/ClientEvents.h"

#include <algorithm>
#include <array>

namespace Net::Client {
namespace {

using Share::INetworkHandle;
using enum Share::NetworkState;

struct StateEvent {
  Share::NetworkState state;
  ::Event<> ClientEvents::*event;
  // Null where INetworkHandle has no method for the state, so that only the event is raised.
  void (INetworkHandle::*method)();
};

// Rows without a method must stay behind those with one. BindNetworkHandle skips them, while
// RemoveNetworkHandle pairs handler i with row i: the eight handlers belong to rows 0 to 7, and a
// gap in between would shift the later ones to the wrong events.
constexpr std::array kStateEvents = {
    StateEvent{Connected, &ClientEvents::OnConnectedHandle, &INetworkHandle::OnConnected},
    StateEvent{ConnectFailed, &ClientEvents::OnConnectFailedHandle, &INetworkHandle::OnConnectFailed},
    StateEvent{ConnectLost, &ClientEvents::OnConnectLostHandle, &INetworkHandle::OnConnectLost},
    StateEvent{Disconnect, &ClientEvents::OnDisconnectHandle, &INetworkHandle::OnDisconnect},
    StateEvent{Reconnect, &ClientEvents::OnReconnectHandle, &INetworkHandle::OnReconnect},
    StateEvent{TryToConnect, &ClientEvents::OnTryToConnectHandle, &INetworkHandle::OnTryToConnect},
    StateEvent{ConnectClosed, &ClientEvents::OnCloseConnectHandle, &INetworkHandle::OnCloseConnect},
    StateEvent{BlockConnection, &ClientEvents::OnBlockConnectionHandle, &INetworkHandle::OnBlockConnection},
    StateEvent{ExceededNumber, &ClientEvents::OnExceededNumberHandle, nullptr},
};

}  // namespace

void ClientEvents::AddStateHandler(Share::NetworkState listen, Handler<> action) {
  if (::Event<>* event = EventOf(listen)) event->Add(std::move(action));
}

void ClientEvents::BindNetworkHandle(const std::shared_ptr<INetworkHandle>& network) {
  if (!network) throw ArgumentNullError("network");
  Subscription subscription{network};
  for (const StateEvent& row : kStateEvents) {
    if (row.method == nullptr) continue;
    const auto handler =
        Handler<>::While([network] { return network->IsAlive(); }, std::bind_front(row.method, network));
    subscription.handlers.push_back((this->*row.event).Add(handler));
  }
  const std::lock_guard lock(mutex_);
  // Binding the same object twice gives two subscriptions, and each event then calls it twice.
  subscriptions_.push_back(std::move(subscription));
}

void ClientEvents::RemoveNetworkHandle(const std::shared_ptr<INetworkHandle>& network) {
  const std::lock_guard lock(mutex_);
  // Finds the earliest subscription of the object, so one that was bound twice has to be removed
  // twice.
  const auto found = std::ranges::find(subscriptions_, network, [](const auto& one) { return one.network.lock(); });
  if (found == subscriptions_.end()) return;
  for (std::size_t i = 0; i < found->handlers.size(); ++i) (this->*kStateEvents[i].event).Remove(found->handlers[i]);
  subscriptions_.erase(found);
}

void ClientEvents::RaiseStateEvent(Share::NetworkState state) {
  // A state without a row, such as Connection, raises nothing.
  if (const ::Event<>* event = EventOf(state)) (*event)();
}

void ClientEvents::RemoveGoneHandlers() {
  // Accepts events and hooks of different signatures and sweeps them one after another.
  const auto sweep = [](auto&... callbacks) { (callbacks.RemoveGone(), ...); };
  for (const StateEvent& row : kStateEvents) sweep(this->*row.event);
  sweep(OnRevdBufferHandle, OnNetworkDataTraffic, OnOperationSync, OnRevdRTProgress, OnSendRTProgress, OnPingCallback,
        StateChangeEvent, OnSendErrorHandle, OnP2PCallback, OnSwitchPortHandle, AddRpcBufferEvent, OnAddRpcHandle,
        OnRemoveRpc, OnRPCExecute, OnCheckRpcUpdate);

  std::vector<Subscription> gone;  // Their objects die after the lock is released.
  const std::lock_guard lock(mutex_);
  // The first handler stands for the whole subscription, since all of them ask the same object
  // whether it is alive. The list cannot be empty, because binding adds one for each row with a
  // method. The living subscriptions keep their order.
  const auto tail =
      std::ranges::stable_partition(subscriptions_, [](const auto& one) { return !one.handlers[0].IsGone(); });
  std::ranges::move(tail, std::back_inserter(gone));
  subscriptions_.erase(tail.begin(), tail.end());
}

::Event<>* ClientEvents::EventOf(Share::NetworkState state) {
  const auto row = std::ranges::find(kStateEvents, state, &StateEvent::state);
  return row != kStateEvents.end() ? &(this->*row->event) : nullptr;
}

}  // namespace Net::Client
