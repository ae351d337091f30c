#pragma once

#include <string>
#include <string_view>

#include "platform/reflect/Describe.h"

/// How generated text names things.
namespace Net::Binding::Spelling {

inline constexpr std::string_view kElement = "Bind";
inline constexpr std::string_view kArray = "ArrayBind";
inline constexpr std::string_view kList = "GenericBind";

/// "float", "::Net::Vector2". Not for collections.
[[nodiscard]] std::string TypeName(const Reflect::Type& type);

struct BinderName {
  /// One of the three binders of `type`, by its suffix.
  BinderName(const Reflect::Type& type, std::string_view suffix, bool addNs);
  /// The hand-written binder of a dictionary type.
  explicit BinderName(const Reflect::Type& dictionary);

  [[nodiscard]] std::string Qualified() const { return (inNamespace ? "::Binding::" : "::") + name; }

  /// `text`, which ends in a line feed, put where the binder belongs and indented to suit.
  [[nodiscard]] std::string Wrap(const std::string& text) const;

  std::string name;
  std::string header;
  bool inNamespace = true;
};

/// With one more tab on every line that is not empty.
[[nodiscard]] std::string Indent(std::string_view text);

}  // namespace Net::Binding::Spelling
