#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/client/ReplyCallback.h"
#include "platform/base/Bytes.h"
#include "platform/os/MainThreadContext.h"
#include "platform/reflect/Boxed.h"

namespace Net::Share {

/// The parameters of a remote call.
using Parameters = std::vector<Boxed>;
using SynchronizationContext = std::shared_ptr<Os::MainThreadContext>;

/// Values to be boxed one by one: neither a ready parameter array, nor the callback of a form that awaits a reply.
template <class... Values>
concept LooseParameters = ((Reflect::Boxable<Values> || std::is_null_pointer_v<std::decay_t<Values>>)&&...) &&
                          !(std::constructible_from<ReplyCallback, Values> || ...) &&
                          !(sizeof...(Values) == 1 && (std::same_as<std::decay_t<Values>, Parameters> && ...));

/// What can be sent to the server, from any thread. `SendRT` is reliable and ordered; `Send`, `CallRpc` and `Request`
/// may be lost. Nothing is sent while the client is not connected.
///
///     client.SendRT("Login", name, secret);
///     client.SendRT("Buy", "Bought", [](bool done, int coins) { ... }, {itemId});
///
/// Each short form calls the next longer one, so an override of a longest form governs them all. A class that overrides
/// one keeps the others in sight with `using ISendHandle::Send`.
class ISendHandle {
 public:
  using Action = std::function<void()>;
  static constexpr int kReplyTimeoutMs = 10000;

  virtual ~ISendHandle() = default;

  // Raw records, by default with the command `OtherCmd`. An object travels in its protobuf form.
  virtual void Send(Bytes buffer);
  virtual void Send(std::uint8_t cmd, Bytes buffer) = 0;
  virtual void Send(std::uint8_t cmd, const Boxed& obj) = 0;
  virtual void SendRT(Bytes buffer);
  virtual void SendRT(std::uint8_t cmd, Bytes buffer) = 0;
  /// Raises `ArgumentError` for a command below 30.
  virtual void SendRT(std::uint8_t cmd, const Boxed& obj) = 0;

  // Remote calls, by default with the command `CallRpc`. They are serialized later, on the send thread: leave alone
  // any class instance or collection that a parameter shares.
  virtual void Send(const std::string& func, Parameters pars);
  virtual void Send(std::uint8_t cmd, const std::string& func, Parameters pars) = 0;
  virtual void SendRT(const std::string& func, Parameters pars);
  virtual void SendRT(std::uint8_t cmd, const std::string& func, Parameters pars) = 0;
  virtual void CallRpc(const std::string& func, Parameters pars);
  virtual void CallRpc(std::uint8_t cmd, const std::string& func, Parameters pars);
  virtual void Request(const std::string& func, Parameters pars);
  virtual void Request(std::uint8_t cmd, const std::string& func, Parameters pars);

  // Remote calls that await the call named `funcCB` in reply. `callback`, or `outTimeAct` when the time runs out first,
  // runs on `context`; without one, on a pool thread.
  virtual void Send(const std::string& func, const std::string& funcCB, ReplyCallback callback, Parameters pars);
  virtual void Send(const std::string& func, const std::string& funcCB, ReplyCallback callback, int millisecondsDelay,
                    Parameters pars);
  virtual void Send(const std::string& func, const std::string& funcCB, ReplyCallback callback, int millisecondsDelay,
                    Action outTimeAct, Parameters pars);
  virtual void Send(std::uint8_t cmd, const std::string& func, const std::string& funcCB, ReplyCallback callback,
                    int millisecondsDelay, Action outTimeAct, Parameters pars);
  virtual void Send(std::uint8_t cmd, const std::string& func, const std::string& funcCB, ReplyCallback callback,
                    int millisecondsDelay, Action outTimeAct, SynchronizationContext context, Parameters pars) = 0;
  virtual void SendRT(const std::string& func, const std::string& funcCB, ReplyCallback callback, Parameters pars);
  virtual void SendRT(const std::string& func, const std::string& funcCB, ReplyCallback callback, int millisecondsDelay,
                      Parameters pars);
  virtual void SendRT(const std::string& func, const std::string& funcCB, ReplyCallback callback, int millisecondsDelay,
                      Action outTimeAct, Parameters pars);
  virtual void SendRT(std::uint8_t cmd, const std::string& func, const std::string& funcCB, ReplyCallback callback,
                      int millisecondsDelay, Action outTimeAct, Parameters pars);
  virtual void SendRT(std::uint8_t cmd, const std::string& func, const std::string& funcCB, ReplyCallback callback,
                      int millisecondsDelay, Action outTimeAct, SynchronizationContext context, Parameters pars) = 0;

  // The remote calls with their parameters written out.
  template <std::convertible_to<std::string> Name, class... Values>
    requires LooseParameters<Values...>
  void Send(Name&& func, Values&&... pars) {
    Send(std::string(func), BoxAll(std::forward<Values>(pars)...));
  }
  template <std::convertible_to<std::string> Name, class... Values>
    requires LooseParameters<Values...>
  void Send(std::uint8_t cmd, Name&& func, Values&&... pars) {
    Send(cmd, std::string(func), BoxAll(std::forward<Values>(pars)...));
  }
  template <std::convertible_to<std::string> Name, class... Values>
    requires LooseParameters<Values...>
  void SendRT(Name&& func, Values&&... pars) {
    SendRT(std::string(func), BoxAll(std::forward<Values>(pars)...));
  }
  template <std::convertible_to<std::string> Name, class... Values>
    requires LooseParameters<Values...>
  void SendRT(std::uint8_t cmd, Name&& func, Values&&... pars) {
    SendRT(cmd, std::string(func), BoxAll(std::forward<Values>(pars)...));
  }

 protected:
  /// Where a reply is delivered when the caller names no context.
  [[nodiscard]] virtual SynchronizationContext ReplyContext() = 0;
};

void Describe(Reflect::TypeBuilder<ISendHandle>& type);

}  // namespace Net::Share
