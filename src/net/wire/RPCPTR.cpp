#include "net/wire/RPCPTR.h"

#include <fmt/core.h>

namespace Net::Adapter {
namespace {

void RequireType(const Boxed& value, const Reflect::Type& type) {
  if (!value || type.Is(Reflect::Kind::Any) || *value.GetType() == type || value.GetType()->DerivesFrom(type)) return;
  throw InvalidCastError(fmt::format("A {} cannot be used as a {}.", value.GetType()->FullName(), type.FullName()));
}

}  // namespace

std::shared_ptr<const RPCPTR> RPCPTR::For(const Share::RPCMethod& item) {
  const Reflect::Signature& signature = item.method->GetSignature();
  if (signature.result != nullptr || signature.takesAnything) return std::make_shared<RPCPTRMethod>(item);
  if (signature.parameters.empty()) return std::make_shared<RPCPTRNull>(item);
  if (signature.parameters.size() <= kMaxParameters) return std::make_shared<RPCPTRTyped>(item);
  throw NotSupportedError(fmt::format("{} has more than {} parameters.", item.Name, kMaxParameters));
}

void RPCPTR::Call(std::span<const Boxed> pars) const {
  if (const Boxed object = target.Lock()) method->Invoke(object, pars);
}

void RPCPTRTyped::Invoke(std::span<const Boxed> pars) const {
  const auto& parameters = method->GetSignature().parameters;
  if (pars.size() < parameters.size()) throw IndexOutOfRangeError();
  for (std::size_t i = 0; i < parameters.size(); ++i) RequireType(pars[i], parameters[i]->DeclaredType());
  Call(pars.first(parameters.size()));
}

}  // namespace Net::Adapter
