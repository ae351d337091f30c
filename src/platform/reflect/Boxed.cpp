/*
 * Keeps a value beside its type: a scalar's bytes lie in `small_`, an object or a text behind
 * `shared_`, and a null `type_` makes the box null. `Open` picks the place by testing `shared_`
 * alone, and `Cast` and `ConvertTo` read the value through it. `WeakBoxed` keeps the view and a
 * weak owner, from which `Lock` rebuilds a box.
 */
#include "platform/reflect/Boxed.h"

#include <fmt/core.h>

#include <cstring>
#include <limits>

using Reflect::ConstPlace;
using Reflect::Kind;
using Reflect::Type;
using Reflect::TypeCode;
using Reflect::View;

namespace {

static_assert(sizeof(Decimal) <= 16 && sizeof(DateTime) <= 16, "Every scalar but a text is kept inside its box.");

bool IsSmall(const Type& type) { return type.Code() != TypeCode::Object && type.Code() != TypeCode::String; }

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>;

template <class From, class To>
consteval bool Widens() {
  if constexpr (!Number<From> || !Number<To>) {
    return false;
  } else if constexpr (std::is_floating_point_v<To>) {
    // Any integer goes to any float, even where digits are lost, as with a 64-bit integer and a
    // `float`.
    return std::is_integral_v<From> || sizeof(From) < sizeof(To);
  } else {
    // The target must be larger, and may be unsigned only if the source is: `uint8_t` goes to
    // `int16_t`, but `int8_t` does not go to `uint16_t`.
    return std::is_integral_v<From> && sizeof(From) < sizeof(To) && (std::is_signed_v<To> || !std::is_signed_v<From>);
  }
}

/// Null when the value's type does not widen to `type`.
Boxed Widen(View value, const Type& type) {
  return Reflect::VisitScalar(value.type->Code(), [&]<class From>(std::type_identity<From>) {
    return Reflect::VisitScalar(type.Code(), [&]<class To>(std::type_identity<To>) {
      if constexpr (Widens<From, To>()) return Boxed(static_cast<To>(value.Load<From>()));
      return Boxed();
    });
  });
}

// Items cross one by one in boxes, so the two collections may store them differently, and
// additions to the copy do not reach the original.
Boxed CopyItems(View collection, const Type& type) {
  Boxed copy = type.Create();
  void* target = copy.Open().data;
  if (const Reflect::Sequence* items = collection.type->AsSequence()) {
    for (std::size_t i = 0; i < items->Count(collection.data); ++i) {
      type.AsSequence()->Append(target, [&](Reflect::Place item) { item.Set(items->At(collection.data, i).Get()); });
    }
  } else {
    collection.type->AsMap()->ForEach(
        collection.data, [&](ConstPlace key, ConstPlace value) { type.AsMap()->Add(target, key.Get(), value.Get()); });
  }
  return copy;
}

[[noreturn]] void ThrowCast(const Type& from, const Type& to) {
  throw InvalidCastError(fmt::format("A {} cannot be used as a {}.", from.FullName(), to.FullName()));
}

}  // namespace

// `value` may be null only for what fits in `small_`, as in `Zero`; `Open` then points at those 16
// zero bytes.
Boxed::Boxed(const Type& type, std::shared_ptr<void> value) : type_(&type), shared_(std::move(value)) {}

Boxed::Boxed(Reflect::MutableView value, const std::shared_ptr<const void>& owner) : type_(value.type) {
  if (!value) {
    type_ = nullptr;
  } else if (IsSmall(*type_)) {
    Reflect::VisitScalar(type_->Code(),
                         [&]<class T>(std::type_identity<T>) { std::memcpy(small_, value.data, sizeof(T)); });
  } else {
    // With an empty `owner` this pointer is still not null but has a use count of 0, the mark by
    // which `WeakBoxed` knows a borrowed object.
    shared_ = std::shared_ptr<void>(owner, value.data);
  }
}

Boxed::Boxed(const Boxed& other) : type_(other.type_) {
  std::memcpy(small_, other.small_, sizeof small_);
  if (other.shared_ == nullptr) return;
  // Where the type supplies `copy`, each box gets a value of its own; without it both boxes share
  // one object.
  const auto copy = type_->Operations().copy;
  shared_ = copy != nullptr ? copy(other.shared_.get()) : other.shared_;
}

Boxed::Boxed(Boxed&& other) noexcept : type_(std::exchange(other.type_, nullptr)), shared_(std::move(other.shared_)) {
  std::memcpy(small_, other.small_, sizeof small_);
}

Boxed& Boxed::operator=(Boxed other) noexcept {
  type_ = other.type_;
  shared_.swap(other.shared_);
  std::memcpy(small_, other.small_, sizeof small_);
  return *this;
}

Boxed::~Boxed() = default;

Reflect::MutableView Boxed::Open() const {
  if (type_ == nullptr) return {};
  return {type_, shared_ != nullptr ? shared_.get() : static_cast<void*>(small_)};
}

Boxed Boxed::ConvertTo(const Type& type) const {
  if (type_ == nullptr || type.Is(Kind::Any) || type_->DerivesFrom(type)) return *this;
  if (*type_ == type && type.ItemType() != nullptr) return CopyItems(Peek(), type);
  if (type_->IsPrimitive() && type.IsPrimitive()) {
    if (Boxed wider = Widen(Peek(), type)) return wider;
  }
  ThrowCast(*type_, type);
}

bool Boxed::IsGone() const {
  if (type_ == nullptr) return true;
  const auto isDestroyed = type_->Operations().isDestroyed;
  return isDestroyed != nullptr && isDestroyed(shared_.get());
}

void* Boxed::Cast(const Type& type) const {
  if (type_ == nullptr) throw NullReferenceError(fmt::format("Null cannot be used as a {}.", type.FullName()));
  void* value = type_->Upcast(Open().data, type);
  if (value == nullptr) ThrowCast(*type_, type);
  return value;
}

WeakBoxed::WeakBoxed(const Boxed& object) : owner_(object.Owner()) {
  // A null box or a value in `small_` has no owner to watch, so `Lock` will give null.
  if (object.Owner() == nullptr) return;
  value_ = object.Open();
  borrowed_ = object.Owner().use_count() == 0;
}

Boxed WeakBoxed::Lock() const {
  const std::shared_ptr<void> owner = owner_.lock();
  if (owner == nullptr && !borrowed_) return {};
  Boxed object(value_, owner);
  if (object.IsGone()) return {};
  return object;
}
