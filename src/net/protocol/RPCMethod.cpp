#include "net/protocol/RPCMethod.h"

#include "net/protocol/RPCFun.h"
#include "platform/base/ToText.h"

namespace Net::Share {

RPCMethod::RPCMethod(const Boxed& target, MethodHandle method, std::uint8_t cmd)
    : Name(ToText(method)), target(target), method(std::move(method)), cmd(cmd) {}

RPCMethod::RPCMethod(std::string name, std::function<void()> callback) {
  AddMethodEvent(std::move(name), std::move(callback));
}

void RPCMethod::AddMethodEvent(std::string name, const Boxed& callback) {
  const Reflect::Callback* caller = callback ? callback.GetType()->AsCallback() : nullptr;
  if (caller == nullptr) throw ArgumentError("The value is not a callback.", "callback");
  const auto body = [caller, callback](const Boxed&, std::span<const Boxed> arguments) {
    return caller->Invoke(callback.Peek().data, arguments);
  };
  *this = {Boxed(),
           std::make_shared<Reflect::Method>(std::move(name), caller->GetSignature(), /*isStatic=*/true, body)};
}

void RPCMethod::Invoke(std::span<const Boxed> pars) const {
  if (!method) throw NullReferenceError();
  method->Invoke(target.Lock(), pars);
}

RevdBuffer::RevdBuffer(Boxed target, MethodHandle method, std::vector<Boxed> pars)
    : name(ToText(method)), target(std::move(target)), method(std::move(method)), pars(std::move(pars)) {}

void RevdBuffer::Invoke() const {
  if (method) method->Invoke(target, pars);
}

std::string RevdBuffer::ToString() const { return target.ToString() + "->" + name; }

void Describe(Reflect::TypeBuilder<RPCFun>& type) {
  type.Class("Net.Share.RPCFun", Reflect::Scripted())
      .Field("cmd", &RPCFun::cmd)
      .Field("mask", &RPCFun::mask)
      .Constructor<>()
      .Constructor<std::uint8_t>();
}

void Describe(Reflect::TypeBuilder<RPCMethod>& type) {
  const auto getTarget = [](const RPCMethod& self) { return self.target.Lock(); };
  const auto setTarget = [](RPCMethod& self, const Boxed& target) { self.target = target; };
  type.LiveClass("Net.Share.RPCMethod", Reflect::Scripted())
      .Property("target", getTarget, setTarget)
      .Field("method", &RPCMethod::method)
      .Field("cmd", &RPCMethod::cmd)
      .Constructor<Boxed, MethodHandle, std::uint8_t>()
      .Method("Invoke", [](const RPCMethod& self, const std::vector<Boxed>& pars) { self.Invoke(pars); });
}

void Describe(Reflect::TypeBuilder<RevdBuffer>& type) {
  type.LiveClass("Net.Share.RevdBuffer", Reflect::Scripted())
      .Field("target", &RevdBuffer::target)
      .Field("method", &RevdBuffer::method)
      .Field("pars", &RevdBuffer::pars)
      .Constructor<Boxed, MethodHandle, std::vector<Boxed>>()
      .Method("Invoke", &RevdBuffer::Invoke);
}

}  // namespace Net::Share
