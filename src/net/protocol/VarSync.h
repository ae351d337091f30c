#pragma once

#include <cstdint>

#include "platform/reflect/Boxed.h"

namespace Net::Share {

/// Marks a described field or property that is kept equal on both ends of a connection. Network threads read and write
/// the member, so make it a `std::atomic` or a property that locks.
struct VarSync {
  /// The same on both ends, and unique among the members of one client or player.
  std::uint16_t id = 0;
  /// The member only receives values.
  bool passive = false;
};

/// One registered member.
class VarSyncInfo {
 public:
  /// The value last sent; a received one does not change it. Only the variable-sync thread writes it.
  Boxed value;
  std::uint16_t id = 0;
  const Reflect::Type* type = nullptr;
  bool passive = false;

  virtual ~VarSyncInfo() = default;

  [[nodiscard]] virtual Boxed GetValue() const { return {}; }
  virtual void SetValue(const Boxed& /*newValue*/) {}
};

/// Once `target` has gone, these two read null and write nothing.
class VarSyncFieldInfo : public VarSyncInfo {
 public:
  WeakBoxed target;
  const Reflect::Member* fieldInfo = nullptr;

  [[nodiscard]] Boxed GetValue() const override;
  void SetValue(const Boxed& newValue) override;
};

class VarSyncPropertyInfo : public VarSyncInfo {
 public:
  WeakBoxed target;
  const Reflect::Member* propertyInfo = nullptr;

  [[nodiscard]] Boxed GetValue() const override;
  void SetValue(const Boxed& newValue) override;
};

}  // namespace Net::Share
