#pragma once

#include <memory>
#include <span>

#include "net/protocol/RPCMethod.h"

namespace Net::Adapter {

/// Calls one method of one target with the parameters of a received call. Once the target has gone it does nothing.
class RPCPTR {
 public:
  static constexpr std::size_t kMaxParameters = 11;

  /// Picks the invoker that suits the method. Raises `NotSupportedError` beyond `kMaxParameters`.
  [[nodiscard]] static std::shared_ptr<const RPCPTR> For(const Share::RPCMethod& item);

  explicit RPCPTR(const Share::RPCMethod& item) : target(item.target), cmd(item.cmd), method(item.method) {}
  virtual ~RPCPTR() = default;

  virtual void Invoke(std::span<const Boxed> /*pars*/) const {}

  const WeakBoxed target;
  const std::uint8_t cmd;

 protected:
  void Call(std::span<const Boxed> pars) const;

  const Share::MethodHandle method;
};

/// For a method with a result: the parameters have to fit as in any call through the type registry.
class RPCPTRMethod : public RPCPTR {
 public:
  using RPCPTR::RPCPTR;
  void Invoke(std::span<const Boxed> pars) const override { Call(pars); }
};

/// For a method without parameters, whatever the call brings.
class RPCPTRNull : public RPCPTR {
 public:
  using RPCPTR::RPCPTR;
  void Invoke(std::span<const Boxed>) const override { Call({}); }
};

/// Takes as many leading parameters as the method has. Each has to be null or of its exact type: nothing is widened.
class RPCPTRTyped : public RPCPTR {
 public:
  using RPCPTR::RPCPTR;
  void Invoke(std::span<const Boxed> pars) const override;
};

}  // namespace Net::Adapter
