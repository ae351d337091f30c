#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Ecs {

/// The components of one type, by entity index.
class ComponentStore {
 public:
  virtual ~ComponentStore() = default;
  virtual void AddDefault(std::uint32_t index) = 0;
  virtual void Remove(std::uint32_t index) = 0;
};

template <class T>
class TypedStore final : public ComponentStore {
 public:
  void AddDefault(std::uint32_t index) override { Put(index, T{}); }

  void Remove(std::uint32_t index) override {
    if (index < slots_.size()) slots_[index].reset();
  }

  T& Put(std::uint32_t index, T value) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    return slots_[index].emplace(std::move(value));
  }

  [[nodiscard]] T* Find(std::uint32_t index) {
    return index < slots_.size() && slots_[index] ? &*slots_[index] : nullptr;
  }

 private:
  std::vector<std::optional<T>> slots_;
};

/// Names a component type at run time. Any struct with default values can be a component.
class ComponentType {
 public:
  template <class T>
  [[nodiscard]] static ComponentType Of() {
    static const std::size_t id = NextId();
    return {id, []() -> std::unique_ptr<ComponentStore> { return std::make_unique<TypedStore<T>>(); }};
  }

  /// Small and dense, but given in order of first use: it differs between processes, so nothing may be ordered by it.
  [[nodiscard]] std::size_t Id() const { return id_; }
  [[nodiscard]] std::unique_ptr<ComponentStore> MakeStore() const { return makeStore_(); }

 private:
  using StoreMaker = std::unique_ptr<ComponentStore> (*)();

  ComponentType(std::size_t id, StoreMaker makeStore) : id_(id), makeStore_(makeStore) {}
  static std::size_t NextId();

  std::size_t id_;
  StoreMaker makeStore_;
};

}  // namespace Ecs
