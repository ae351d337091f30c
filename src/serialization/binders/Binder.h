#pragma once

// What generated and hand-written binders stand on.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ranges>
#include <utility>

#include "containers/NetConvertBase.h"
#include "platform/base/ItemLimit.h"
#include "platform/math/Quaternion.h"
#include "serialization/binders/ISerialize.h"

namespace Net::Binding {

/// A member that may be null: an optional, or a pointer to a class.
template <class T>
concept Nullable = std::same_as<T, std::optional<typename T::value_type>> ||
                   std::same_as<T, std::shared_ptr<typename T::element_type>>;

/// Lets the text of a binder be the same however a member holds its value.
class MemberAccess : protected Share::NetConvertBase {
 protected:
  using Segment = Share::Segment;

  /// Steps over the presence bytes of an element, all clear, for the writer to set as it goes.
  static std::uint8_t* ReserveBits(Segment& stream, std::size_t count) {
    return static_cast<std::uint8_t*>(std::memset(stream.Reserve(count), 0, count));
  }

  /// Whether a member differs from its default, and so is written.
  template <class T>
  static bool IsPresent(const T& member) {
    if constexpr (Nullable<T>) {
      if constexpr (requires { member->c_str(); }) return member && !member->empty();
      return static_cast<bool>(member);
    } else if constexpr (Host::AnyVector<T>) {
      return !Host::Near(member, T{});
    } else if constexpr (requires { T::kEqualSqrDistance; }) {
      // Not by `==`, which for `Vector3` is wide enough to lose a real value.
      return !(member.sqrMagnitude() < T::kEpsilon * T::kEpsilon);
    } else if constexpr (std::same_as<T, Host::Quaternion>) {
      return true;  // Its default is not all zeros, which is what a peer takes an absent member for.
    } else if constexpr (std::ranges::range<T> && !std::same_as<T, std::string>) {
      return true;  // Only a null collection is left out.
    } else {
      return member != T{};
    }
  }

  template <class T>
  static const auto& Held(const T& member) {
    if constexpr (Nullable<T>) {
      if (!member) throw NullReferenceError();
      return *member;
    } else {
      return member;
    }
  }

  template <class Member, class Value>
  static void Store(Member& member, Value value) {
    if constexpr (std::is_assignable_v<Member&, Value>) {
      member = std::move(value);
    } else if constexpr (Nullable<Value>) {
      value ? Store(member, std::move(*value)) : void(member = {});
    } else if constexpr (requires { typename Member::element_type; }) {
      member = std::make_shared<typename Member::element_type>(std::move(value));
    } else if constexpr (Nullable<Member>) {
      Store(member.emplace(), std::move(value));
    } else {
      member.assign(value.begin(), value.end());  // Texts, into a collection of optional texts.
    }
  }

  // As templates, these two need `MemberBinder` only by the end of the source file, so types may refer to each other.
  template <class MemberBinder, class Member>
  static void WriteWith(const Member& member, Segment& stream) {
    MemberBinder().Write(Held(member), stream);
  }

  template <class MemberBinder, class Member>
  static void ReadWith(Member& member, Segment& stream) {
    Store(member, MemberBinder().Read(stream));
  }
};

/// Derive from this, and override `Write` and `Read`.
template <class T>
class Binder : public Share::ISerialize<T>, protected MemberAccess {
 public:
  /// Raises `NullReferenceError` or `InvalidCastError`, before it writes, unless `value` holds a `T`.
  void WriteValue(const Boxed& value, Segment& stream) const final {
    const bool heldOtherwise = value && !value.Is<T>() && *value.GetType() == this->ServedType();
    if (heldOtherwise) return WriteValue(value.ConvertTo(this->ServedType()), stream);
    this->Write(value.Get<T>(), stream);
  }

 protected:
  ~Binder() = default;
};

/// The count, then each element. A count of 0 reads as an empty collection.
template <class ElementBinder, class Sequence>
class SequenceBinder : public Binder<Sequence> {
 public:
  void Write(const Sequence& value, Share::Segment& stream) const final {
    stream.WriteValue(static_cast<std::int32_t>(value.size()));
    for (const auto& item : value) MemberAccess::WriteWith<ElementBinder>(item, stream);
  }

  Sequence Read(Share::Segment& stream) const final {
    const int count = stream.ReadCount();
    ItemLimit::Count(static_cast<std::size_t>(count));
    Sequence value;
    value.reserve(static_cast<std::size_t>(std::min(count, kMaxReserved)));
    for (int i = 0; i < count; ++i) MemberAccess::ReadWith<ElementBinder>(value.emplace_back(), stream);
    return value;
  }

 protected:
  ~SequenceBinder() = default;

 private:
  // Every level of a nested encoding may claim all the remaining bytes, so memory follows what has really been read.
  static constexpr int kMaxReserved = 512;
};

template <class OneBinder>
inline constexpr OneBinder kInstance{};

template <class... AllBinders>
[[nodiscard]] Share::Binders InstancesOf() {
  static constexpr std::array<const Share::ISerialize<>*, sizeof...(AllBinders)> kAll = {&kInstance<AllBinders>...};
  return kAll;
}

}  // namespace Net::Binding
