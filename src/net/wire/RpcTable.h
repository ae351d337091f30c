#pragma once

#include <mutex>
#include <shared_mutex>

#include "net/protocol/RPCMethod.h"
#include "net/wire/RpcMasks.h"
#include "platform/base/FunctionRef.h"
#include "platform/reflect/Dictionary.h"

namespace Net::Wire {

/// The instance methods of `target` that are marked `RPCFun`, in the order of their description.
[[nodiscard]] std::vector<Share::RPCMethod> MarkedMethodsOf(const Boxed& target);

/// The mask in the method's mark; 0 when it has none.
[[nodiscard]] std::uint16_t MaskOf(const Share::RPCMethod& item);

/// Remote-call methods by name, several to a name if need be. Targets are held weakly. Every member may be called from
/// any thread, also by a method that was found here.
class RpcTable {
 public:
  using Methods = std::shared_ptr<const std::vector<Share::RPCMethod>>;

  /// Adds the target's marked methods and binds their masks. Without `append`, a target that is here already is left
  /// as it is, and the result is false.
  bool Add(const Boxed& target, bool append);
  /// Adds one method, and leaves its mask to the caller.
  void Add(Share::RPCMethod item);

  /// The methods of that name as they are now, in the order of their addition; null when there is none.
  [[nodiscard]] Methods Find(const std::string& name) const;
  [[nodiscard]] bool HasTarget(const Boxed& target) const;
  [[nodiscard]] std::vector<std::string> Names() const;
  /// Still lists what `RemoveName` took, until the next removal of another kind.
  [[nodiscard]] std::vector<Share::RPCMethod> All() const;

  /// By the target's own equality, which is identity unless its type defines another.
  void RemoveTarget(const Boxed& target);
  /// For every target.
  void RemoveMethod(const Reflect::Method& method);
  void RemoveName(const std::string& name);
  void RemoveGone();
  /// The masks stay bound, as with every removal.
  void Clear();

  [[nodiscard]] RpcMasks& Masks() { return masks_; }
  [[nodiscard]] const RpcMasks& Masks() const { return masks_; }

 private:
  [[nodiscard]] std::vector<Share::RPCMethod> Listed() const;
  void RemoveIf(FunctionRef<bool(const Share::RPCMethod&)> matches);

  // Looking at a target may run its code, even its destructor. So a change holds `changeMutex_` throughout, which that
  // code may take again, and `mutex_` only while it stores.
  std::recursive_mutex changeMutex_;
  mutable std::shared_mutex mutex_;
  Dictionary<std::string, Methods> byName_;
  std::vector<Share::RPCMethod> all_;
  RpcMasks masks_;
};

}  // namespace Net::Wire
