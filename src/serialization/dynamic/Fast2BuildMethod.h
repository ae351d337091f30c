#pragma once

#include <concepts>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/reflect/Describe.h"

namespace Net::Share {

/// Writes binders at development time: as text, into files, or straight into the running converter. For one thread.
/// `Binding::BinderGenerator` tells how a type must be named; a build uses `vortella_binders` in place of this class.
class Fast2BuildMethod {
 public:
  using Types = std::span<const Reflect::Type* const>;

  struct Options {
    /// What the text includes in order to see the types, and the binders of their dictionaries.
    std::vector<std::string> headers;
    /// Where `DynamicBuild` looks for headers. At first, where the framework's own were when it was built.
    std::vector<std::filesystem::path> includeFolders;
    /// At first, the one that built the framework.
    std::filesystem::path compiler;
  };

  Fast2BuildMethod() = delete;

  [[nodiscard]] static Options& Settings();

  /// The text of the element, array and list binder. Only a bool is taken, or a path's literal would convert to one.
  [[nodiscard]] static std::string Build(const Reflect::Type& type, std::same_as<bool> auto addNs) {
    return ElementText(type, addNs);
  }
  [[nodiscard]] static std::string BuildArray(const Reflect::Type& type, bool addNs);
  [[nodiscard]] static std::string BuildGeneric(const Reflect::Type& type, bool addNs);

  /// These replace the type's file in the folder `savePath`.
  static void Build(const Reflect::Type& type, const std::filesystem::path& savePath) { Build(type, false, savePath); }
  static void Build(const Reflect::Type& type, bool addNs, const std::filesystem::path& savePath);

  /// These append to it.
  static void BuildArray(const Reflect::Type& type, bool addNs, const std::filesystem::path& savePath);
  static void BuildGeneric(const Reflect::Type& type, bool addNs, const std::filesystem::path& savePath);

  /// Compiles and loads the binders of `types`, and makes those types, with their arrays and lists, the only ones
  /// that `NetConvertFast2` has beside its own. Compile errors are logged and give false; a type that has binders
  /// already raises an error. Either way the converter stays as it was.
  ///
  /// `compilerOptionsIndex` picks the language version: 0 the next standard, 1 the compiler's own dialect, and 2 to 8
  /// plain C++20, the oldest that binders can be written in.
  static bool DynamicBuild(int compilerOptionsIndex, Types types);
  static bool DynamicBuild(Types types) { return DynamicBuild(0, types); }

 private:
  static std::string ElementText(const Reflect::Type& type, bool addNs);
};

}  // namespace Net::Share
