#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Describe.h"

namespace Net::Binding {

/// Turns type descriptions into the C++ text of binders.
///
/// It takes a type's full name, with `::` for each dot and plus sign, as the type's name in C++, and reaches a property
/// `speed` through `speed()` and `SetSpeed` (see `Reflect::ReadThrough`). It checks nothing: a member whose type has no
/// binder, or no `==` to compare it with its default, gives text that does not compile.
class BinderGenerator {
 public:
  using Types = std::span<const Reflect::Type* const>;

  /// The text includes `headers`, which declare the types and any binders of their dictionaries.
  explicit BinderGenerator(std::vector<std::string> headers) : headers_(std::move(headers)) {}

  /// The three binders of a type, which make up its file in this order. They stand in the namespace `Binding` when
  /// `addNs` is set or the type has a namespace of its own.
  [[nodiscard]] std::string Element(const Reflect::Type& type, bool addNs) const;
  [[nodiscard]] static std::string Array(const Reflect::Type& type, bool addNs);
  [[nodiscard]] static std::string List(const Reflect::Type& type, bool addNs);

  /// "NetVector2Bind.h" for "Net.Vector2". Binders look for those of their members under such names.
  [[nodiscard]] static std::string FileName(const Reflect::Type& type);

  /// Writes the file of each type into `folder`, and `<name>.h`, whose function `Binding::<name>()` gives all of their
  /// binders for `NetConvertFast2::AddBinders`.
  void WriteFiles(const std::filesystem::path& folder, std::string_view name, Types types) const;

  /// Raises `IoError`.
  static void Save(const std::filesystem::path& file, std::string_view text, bool append = false);

 private:
  std::vector<std::string> headers_;
};

}  // namespace Net::Binding
