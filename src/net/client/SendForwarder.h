#pragma once

#include "net/client/ClientBase.h"

namespace Net::Client {

/// Every send operation, for a class that passes them on to a client.
class SendForwarder : public Share::ISendHandle {
 public:
  using ISendHandle::Send;
  using ISendHandle::SendRT;

  void Send(std::uint8_t cmd, Bytes buffer) override { SendingClient().Send(cmd, std::move(buffer)); }
  void Send(std::uint8_t cmd, const Boxed& obj) override { SendingClient().Send(cmd, obj); }
  void Send(std::uint8_t cmd, const std::string& func, Share::Parameters pars) override {
    SendingClient().Send(cmd, func, std::move(pars));
  }
  void Send(std::uint8_t cmd, const std::string& func, const std::string& funcCB, Share::ReplyCallback callback,
            int millisecondsDelay, Action outTimeAct, Share::SynchronizationContext context,
            Share::Parameters pars) override {
    SendingClient().Send(cmd, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct),
                         std::move(context), std::move(pars));
  }

  void SendRT(std::uint8_t cmd, Bytes buffer) override { SendingClient().SendRT(cmd, std::move(buffer)); }
  void SendRT(std::uint8_t cmd, const Boxed& obj) override { SendingClient().SendRT(cmd, obj); }
  void SendRT(std::uint8_t cmd, const std::string& func, Share::Parameters pars) override {
    SendingClient().SendRT(cmd, func, std::move(pars));
  }
  void SendRT(std::uint8_t cmd, const std::string& func, const std::string& funcCB, Share::ReplyCallback callback,
              int millisecondsDelay, Action outTimeAct, Share::SynchronizationContext context,
              Share::Parameters pars) override {
    SendingClient().SendRT(cmd, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct),
                           std::move(context), std::move(pars));
  }

 protected:
  [[nodiscard]] virtual ClientBase& SendingClient() = 0;
  [[nodiscard]] Share::SynchronizationContext ReplyContext() override { return SendingClient().Context; }
};

}  // namespace Net::Client
