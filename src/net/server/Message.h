#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "net/protocol/NetCmd.h"
#include "net/protocol/RPCModel.h"
#include "platform/codec/Protobuf.h"

namespace Net::Server {

/// The arguments of a send. First, each optional and told apart by its type, come a command (a byte) and whether the
/// message is reliable (a bool). Then comes one of:
///
///     bytes [, kernel, serialize]   raw data; `OtherCmd` by default
///     "Name", parameters...         a remote call; `CallRpc` by default
///     mask, parameters...           the same by its std::uint16_t mask
///     object                        raw data in the object's protobuf form
///     model                         an `RPCModel` as it is
///
/// One `std::vector<Boxed>` stands for all the parameters.
struct Message {
  enum class Form { Raw, Object, NamedCall, Model };

  explicit Message(Bytes buffer, bool kernel = false, bool serialize = false);
  explicit Message(ByteView buffer) : Message(CopyOf(buffer)) {}
  explicit Message(Share::RPCModel model) : form(Form::Model), model(std::move(model)) {}

  template <class... Pars>
  explicit Message(std::string_view func, Pars&&... pars)
      : form(Form::NamedCall),
        model(Share::NetCmd::CallRpc, std::string(func), Parameters(std::forward<Pars>(pars)...)) {}

  template <std::same_as<std::uint16_t> Mask, class... Pars>
  explicit Message(Mask methodMask, Pars&&... pars)
      : Message(Share::RPCModel(Share::NetCmd::CallRpc, methodMask, Parameters(std::forward<Pars>(pars)...))) {}

  template <Reflect::Described Object>
    requires(std::is_class_v<Object> && !std::same_as<Object, Share::RPCModel>)
  explicit Message(const Object& object) : Message(Codec::Protobuf::Encode(object)) {
    form = Form::Object;
  }

  template <class Cmd, class First, class... Rest>
    requires(std::same_as<Cmd, std::uint8_t> || std::same_as<Cmd, int>)
  Message(Cmd cmd, First&& first, Rest&&... rest) : Message(std::forward<First>(first), std::forward<Rest>(rest)...) {
    model.cmd = static_cast<std::uint8_t>(cmd);
    hasCommand = true;
  }

  template <std::same_as<bool> Flag, class First, class... Rest>
  Message(Flag isReliable, First&& first, Rest&&... rest)
      : Message(std::forward<First>(first), std::forward<Rest>(rest)...) {
    reliable = isReliable;
  }

  Form form;
  Share::RPCModel model;
  bool hasCommand = false;
  std::optional<bool> reliable;

 private:
  template <class... Pars>
  static std::vector<Boxed> Parameters(Pars&&... pars) {
    if constexpr (sizeof...(Pars) == 1 && (std::same_as<std::remove_cvref_t<Pars>, std::vector<Boxed>> && ...)) {
      return (std::forward<Pars>(pars), ...);
    } else {
      return BoxAll(std::forward<Pars>(pars)...);
    }
  }
};

}  // namespace Net::Server
