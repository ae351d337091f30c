#pragma once

#include <cstddef>
#include <optional>

#include "platform/base/FunctionRef.h"
#include "platform/reflect/View.h"

namespace Reflect {

/// The operations of an array or list type, on the `data` of a value of that very type. An index must be in range.
class Sequence {
 public:
  [[nodiscard]] virtual const Holder& Items() const = 0;
  [[nodiscard]] virtual std::size_t Count(const void* sequence) const = 0;
  [[nodiscard]] virtual ConstPlace At(const void* sequence, std::size_t index) const = 0;
  virtual void Edit(void* sequence, std::size_t index, FunctionRef<void(Place)> edit) const = 0;
  virtual void RemoveAt(void* sequence, std::size_t index) const = 0;

  /// New items are null where they can be, and defaults elsewhere.
  virtual void Resize(void* sequence, std::size_t count) const = 0;

  /// The items as one block, when they are numbers or characters kept plainly; otherwise, and for bools, null.
  [[nodiscard]] virtual void* Block(void* sequence) const = 0;
  [[nodiscard]] const void* Block(const void* sequence) const { return Block(const_cast<void*>(sequence)); }

  void Append(void* sequence, FunctionRef<void(Place)> fill) const {
    const std::size_t index = Count(sequence);
    Resize(sequence, index + 1);
    Edit(sequence, index, fill);
  }

 protected:
  ~Sequence() = default;
};

/// The operations of a dictionary type, on the `data` of a value of that very type.
class Map {
 public:
  [[nodiscard]] virtual const Holder& Keys() const = 0;
  [[nodiscard]] virtual const Holder& Values() const = 0;
  [[nodiscard]] virtual std::size_t Count(const void* map) const = 0;
  virtual void ForEach(const void* map, FunctionRef<void(ConstPlace key, ConstPlace value)> visit) const = 0;
  [[nodiscard]] virtual std::optional<ConstPlace> Find(const void* map, const Boxed& key) const = 0;

  /// Raises an error when the key is there already.
  virtual void Add(void* map, const Boxed& key, const Boxed& value) const = 0;
  virtual bool Remove(void* map, const Boxed& key) const = 0;
  virtual void Clear(void* map) const = 0;

 protected:
  ~Map() = default;
};

}  // namespace Reflect
