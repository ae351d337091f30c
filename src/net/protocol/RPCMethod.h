#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/reflect/Boxed.h"

namespace Net::Share {

using MethodHandle = std::shared_ptr<const Reflect::Method>;

/// One registered method. What the method throws passes out of `Invoke`.
struct RPCMethod {
  /// The signature, for display. Registries go by `method->Name()`.
  std::string Name;
  /// Weak, because a player or a component usually owns the table that refers to it.
  WeakBoxed target;
  MethodHandle method;
  /// The command under which the method was registered.
  std::uint8_t cmd = 0;

  RPCMethod() = default;
  RPCMethod(const Boxed& target, MethodHandle method, std::uint8_t cmd = 0);
  RPCMethod(std::string name, std::function<void()> callback);

  /// Makes this record call `callback`, a `std::function` of any parameters, under `name`. It has no target then.
  void AddMethodEvent(std::string name, const Boxed& callback);

  /// The method needs a target, and that has gone or has been destroyed.
  [[nodiscard]] bool IsOrphaned() const { return method && !method->IsStatic() && !target.Lock(); }

  void Invoke(std::span<const Boxed> pars = {}) const;
  [[nodiscard]] std::string ToString() const { return Name; }
};

/// A received call that waits for the main thread.
struct RevdBuffer {
  /// The method's signature.
  std::string name;
  Boxed target;
  MethodHandle method;
  std::vector<Boxed> pars;

  RevdBuffer() = default;
  RevdBuffer(Boxed target, MethodHandle method, std::vector<Boxed> pars);

  /// Does nothing when there is no method.
  void Invoke() const;
  [[nodiscard]] std::string ToString() const;
};

void Describe(Reflect::TypeBuilder<RPCMethod>& type);
void Describe(Reflect::TypeBuilder<RevdBuffer>& type);

}  // namespace Net::Share
