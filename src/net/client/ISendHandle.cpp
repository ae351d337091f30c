#include "net/client/ISendHandle.h"

#include "net/protocol/NetCmd.h"

namespace Net::Share {

void ISendHandle::Send(Bytes buffer) { Send(NetCmd::OtherCmd, std::move(buffer)); }

void ISendHandle::Send(const std::string& func, Parameters pars) { Send(NetCmd::CallRpc, func, std::move(pars)); }

void ISendHandle::Send(const std::string& func, const std::string& funcCB, ReplyCallback callback, Parameters pars) {
  Send(func, funcCB, std::move(callback), kReplyTimeoutMs, std::move(pars));
}

void ISendHandle::Send(const std::string& func, const std::string& funcCB, ReplyCallback callback,
                       int millisecondsDelay, Parameters pars) {
  Send(func, funcCB, std::move(callback), millisecondsDelay, Action(), std::move(pars));
}

void ISendHandle::Send(const std::string& func, const std::string& funcCB, ReplyCallback callback,
                       int millisecondsDelay, Action outTimeAct, Parameters pars) {
  Send(NetCmd::CallRpc, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), std::move(pars));
}

void ISendHandle::Send(std::uint8_t cmd, const std::string& func, const std::string& funcCB, ReplyCallback callback,
                       int millisecondsDelay, Action outTimeAct, Parameters pars) {
  Send(cmd, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), ReplyContext(),
       std::move(pars));
}

void ISendHandle::SendRT(Bytes buffer) { SendRT(NetCmd::OtherCmd, std::move(buffer)); }

void ISendHandle::SendRT(const std::string& func, Parameters pars) { SendRT(NetCmd::CallRpc, func, std::move(pars)); }

void ISendHandle::SendRT(const std::string& func, const std::string& funcCB, ReplyCallback callback, Parameters pars) {
  SendRT(func, funcCB, std::move(callback), kReplyTimeoutMs, std::move(pars));
}

void ISendHandle::SendRT(const std::string& func, const std::string& funcCB, ReplyCallback callback,
                         int millisecondsDelay, Parameters pars) {
  SendRT(func, funcCB, std::move(callback), millisecondsDelay, Action(), std::move(pars));
}

void ISendHandle::SendRT(const std::string& func, const std::string& funcCB, ReplyCallback callback,
                         int millisecondsDelay, Action outTimeAct, Parameters pars) {
  SendRT(NetCmd::CallRpc, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), std::move(pars));
}

void ISendHandle::SendRT(std::uint8_t cmd, const std::string& func, const std::string& funcCB, ReplyCallback callback,
                         int millisecondsDelay, Action outTimeAct, Parameters pars) {
  SendRT(cmd, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), ReplyContext(),
         std::move(pars));
}

void ISendHandle::CallRpc(const std::string& func, Parameters pars) { Send(func, std::move(pars)); }

void ISendHandle::CallRpc(std::uint8_t cmd, const std::string& func, Parameters pars) {
  Send(cmd, func, std::move(pars));
}

void ISendHandle::Request(const std::string& func, Parameters pars) { Send(func, std::move(pars)); }

void ISendHandle::Request(std::uint8_t cmd, const std::string& func, Parameters pars) {
  Send(cmd, func, std::move(pars));
}

}  // namespace Net::Share
