#pragma once

#include <optional>
#include <string>

#include "platform/reflect/Member.h"
#include "serialization/generator/Spelling.h"

namespace Net::Binding {

/// The statements with which an element binder writes and reads one member of `value` on `stream`.
class MemberText {
 public:
  /// `index` counts the members from 0, and so picks the presence bit.
  MemberText(const Reflect::Member& member, std::size_t index, bool addNs);

  /// The binder that carries the member; absent when the segment has a form for it.
  [[nodiscard]] const std::optional<Spelling::BinderName>& Binder() const { return binder_; }

  [[nodiscard]] std::string Write() const;
  [[nodiscard]] std::string Read() const;

 private:
  [[nodiscard]] std::string Getter() const;
  [[nodiscard]] std::string Setter() const;
  [[nodiscard]] std::string_view SegmentForm() const;
  [[nodiscard]] std::string ReadInto(std::string_view target) const;
  [[nodiscard]] std::string DictionaryHint(std::string_view text) const;

  const Reflect::Member& member_;
  const Reflect::Type& type_;
  std::string bit_;  // The arguments that name the presence bit.
  std::optional<Spelling::BinderName> binder_;
};

}  // namespace Net::Binding
