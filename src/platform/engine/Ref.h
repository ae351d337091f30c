#pragma once

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/Errors.h"

namespace Host {

/// What scene objects and components share: the engine ends their life, and every `Ref` to them then tests false.
/// That happens only between frames, so a plain reference is good until the end of the frame.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { EndLife(); }

  [[nodiscard]] bool IsDestroyed() const { return !life_->alive; }

 protected:
  Object();
  void EndLife() { life_->alive = false; }

 private:
  template <class>
  friend class Ref;

  struct Life {
    explicit Life(std::uint64_t serial) : serial(serial) {}

    std::uint64_t serial;
    std::atomic<bool> alive = true;  // The network client's threads ask too.
  };

  std::shared_ptr<Life> life_;
};

/// A weak handle to a scene object or a component. Handles keep their identity after the object is gone and sort by
/// the age of the object, so they serve as the keys of a `std::map` whose order is the same in every run.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object), life_(object ? static_cast<const Object*>(object)->life_ : nullptr) {}
  Ref(const std::shared_ptr<T>& object) : Ref(object.get()) {}

  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(U& object) : Ref(static_cast<T*>(&object)) {}

  template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
  Ref(const Ref<U>& other) : object_(other.Get()), life_(other.life_) {}

  explicit operator bool() const { return life_ && life_->alive; }

  /// Null when the handle is empty or the object destroyed; `*` and `->` throw `NullReferenceError` then.
  [[nodiscard]] T* Get() const { return *this ? object_ : nullptr; }

  T& operator*() const {
    if (!*this) throw NullReferenceError();
    return *object_;
  }
  T* operator->() const { return &**this; }

  /// Keeps the object's memory, not its life.
  [[nodiscard]] std::shared_ptr<T> Lock() const {
    return *this ? std::shared_ptr<T>(object_->shared_from_this(), object_) : nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.life_ == b.life_; }
  friend std::strong_ordering operator<=>(const Ref& a, const Ref& b) { return a.Serial() <=> b.Serial(); }
  bool operator==(std::nullptr_t) const { return !*this; }

 private:
  template <class>
  friend class Ref;

  [[nodiscard]] std::uint64_t Serial() const { return life_ ? life_->serial : 0; }

  T* object_ = nullptr;
  std::shared_ptr<const Object::Life> life_;
};

}  // namespace Host
