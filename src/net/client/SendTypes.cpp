#include "net/client/ISendHandle.h"
#include "net/protocol/RPCMethod.h"

namespace Net::Share {
namespace {

using Name = const std::string&;

/// A script's function comes as a method that was made at run time.
ReplyCallback CallbackOf(const MethodHandle& callback) {
  if (!callback) throw ArgumentNullError("callback");
  return ReplyCallback::TakingAnything([callback](std::span<const Boxed> pars) { callback->Invoke({}, pars); });
}

/// The forms of `Send` or of `SendRT`; `send` picks the overload for its arguments.
void DescribeChannel(Reflect::TypeBuilder<ISendHandle>& type, std::string_view name, auto send) {
  using Self = ISendHandle&;
  using Action = ISendHandle::Action;
  type.Method(name, [send](Self self, Name func, Parameters pars) { send(self, func, pars); })
      .Method(name, [send](Self self, std::uint8_t cmd, Name func, Parameters pars) { send(self, cmd, func, pars); })
      .Method(name, [send](Self self, Bytes buffer) { send(self, buffer); })
      .Method(name, [send](Self self, std::uint8_t cmd, Bytes buffer) { send(self, cmd, buffer); })
      .Method(name, [send](Self self, std::uint8_t cmd, const Boxed& obj) { send(self, cmd, obj); })
      .Method(name, [send](Self self, Name func, Name funcCB, MethodHandle callback,
                           Parameters pars) { send(self, func, funcCB, CallbackOf(callback), pars); })
      .Method(name, [send](Self self, Name func, Name funcCB, MethodHandle callback, int delay,
                           Parameters pars) { send(self, func, funcCB, CallbackOf(callback), delay, pars); })
      .Method(name, [send](Self self, Name func, Name funcCB, MethodHandle callback, int delay, Action late,
                           Parameters pars) { send(self, func, funcCB, CallbackOf(callback), delay, late, pars); })
      .Method(name,
              [send](Self self, std::uint8_t cmd, Name func, Name funcCB, MethodHandle callback, int delay, Action late,
                     Parameters pars) { send(self, cmd, func, funcCB, CallbackOf(callback), delay, late, pars); });
}

}  // namespace

void Describe(Reflect::TypeBuilder<ISendHandle>& type) {
  using ByName = void (ISendHandle::*)(Name, Parameters);
  using ByCommand = void (ISendHandle::*)(std::uint8_t, Name, Parameters);
  type.LiveClass("Net.Share.ISendHandle", Reflect::Scripted())
      .Method("CallRpc", ByName(&ISendHandle::CallRpc))
      .Method("CallRpc", ByCommand(&ISendHandle::CallRpc))
      .Method("Request", ByName(&ISendHandle::Request))
      .Method("Request", ByCommand(&ISendHandle::Request));
  DescribeChannel(type, "Send", [](ISendHandle& self, const auto&... values) { self.Send(values...); });
  DescribeChannel(type, "SendRT", [](ISendHandle& self, const auto&... values) { self.SendRT(values...); });
}

}  // namespace Net::Share
