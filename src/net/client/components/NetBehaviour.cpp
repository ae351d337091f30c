#include "net/client/components/NetBehaviour.h"

#include "net/client/ClientBase.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Waits.h"

namespace Net::Client {
namespace {

constexpr std::chrono::milliseconds kRetryInterval{20};

bool IsClientConnected() {
  const ClientBase* client = ClientBase::Instance;
  return client != nullptr && client->Connected;
}

}  // namespace

Share::ISendHandle* NetBehaviour::Handle() {
  const StoredClient stored = handle_.load();
  return stored.client != nullptr && *stored.alive ? stored.client : StoreInstance();
}

void NetBehaviour::AddRpc(const Boxed& target, bool append) { AddRpc(ClientBase::Instance.load(), target, append); }

void NetBehaviour::AddRpc(ClientBase* client, const Boxed& target, bool append) {
  if (client != nullptr) client->AddRpcHandle(target, append);
}

void NetBehaviour::RemoveRpc(const Boxed& target) { RemoveRpc(ClientBase::Instance.load(), target); }

void NetBehaviour::RemoveRpc(ClientBase* client, const Boxed& target) {
  if (client != nullptr) client->RemoveRpc(target);
}

void NetBehaviour::InitRpc() {
  AddRpc(Reflect::Borrow(*this), /*append=*/false);
  StoreInstance();
}

void NetBehaviour::Send(std::uint8_t cmd, Bytes buffer) {
  if (ISendHandle* to = Handle()) to->Send(cmd, std::move(buffer));
}

void NetBehaviour::Send(std::uint8_t cmd, const Boxed& obj) {
  if (ISendHandle* to = Handle()) to->Send(cmd, obj);
}

void NetBehaviour::Send(std::uint8_t cmd, const std::string& func, Share::Parameters pars) {
  if (ISendHandle* to = Handle()) to->Send(cmd, func, std::move(pars));
}

void NetBehaviour::Send(std::uint8_t cmd, const std::string& func, const std::string& callbackFunc,
                        Share::ReplyCallback callback, Share::Parameters pars) {
  Send(cmd, func, callbackFunc, std::move(callback), kReplyTimeoutMs, nullptr, std::move(pars));
}

void NetBehaviour::Send(std::uint8_t cmd, const std::string& func, const std::string& funcCB,
                        Share::ReplyCallback callback, int millisecondsDelay, Action outTimeAct,
                        Share::SynchronizationContext context, Share::Parameters pars) {
  if (ISendHandle* to = Handle()) to->Send(cmd, func, funcCB, callback, millisecondsDelay, outTimeAct, context, pars);
}

void NetBehaviour::SendRT(std::uint8_t cmd, Bytes buffer) {
  if (ISendHandle* to = Handle()) to->SendRT(cmd, std::move(buffer));
}

void NetBehaviour::SendRT(std::uint8_t cmd, const Boxed& obj) {
  if (ISendHandle* to = Handle()) to->SendRT(cmd, obj);
}

void NetBehaviour::SendRT(std::uint8_t cmd, const std::string& func, Share::Parameters pars) {
  if (ISendHandle* to = Handle()) to->SendRT(cmd, func, std::move(pars));
}

void NetBehaviour::SendRT(std::uint8_t cmd, const std::string& func, const std::string& funcCB,
                          Share::ReplyCallback callback, int millisecondsDelay, Action outTimeAct,
                          Share::SynchronizationContext context, Share::Parameters pars) {
  if (ISendHandle* to = Handle()) to->SendRT(cmd, func, funcCB, callback, millisecondsDelay, outTimeAct, context, pars);
}

void NetBehaviour::OnWake() { RegisterOnceConnected(); }

ClientBase* NetBehaviour::StoreInstance() {
  ClientBase* client = ClientBase::Instance;
  handle_.store({client, client != nullptr ? client->Alive() : nullptr});
  return client;
}

// On the main thread, since that is where both the client and this component may be destroyed at any time.
Host::Task<> NetBehaviour::RegisterOnceConnected() {
  while (!IsClientConnected()) co_await Host::Delay(kRetryInterval);
  InitRpc();
}

void Describe(Reflect::TypeBuilder<NetBehaviour>& type) {
  type.LiveClass("Net.Client.NetBehaviour").Base<Host::Component>();
}

}  // namespace Net::Client
