#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/BoxedTask.h"

namespace Script {

class Anchor;

/// An error of the script. Its text begins with the file and the line.
class ScriptError : public Error {
 public:
  using Error::Error;
};

/// A table or a function of the script, kept alive for native code. Any thread may copy or drop one, also after the
/// interpreter has ended.
class Object {
 public:
  Object() = default;
  explicit Object(std::shared_ptr<const Anchor> anchor) : anchor_(std::move(anchor)) {}

  explicit operator bool() const { return anchor_ != nullptr; }
  [[nodiscard]] const Anchor& GetAnchor() const;
  [[nodiscard]] bool Equals(const Object& other) const;

  /// The table's function of that name. Empty when it has none or the interpreter has ended. Main thread only.
  [[nodiscard]] Object Function(const char* name) const;

  /// Runs the function inside the call, up to its first wait. Main thread only.
  Host::Task<Boxed> Start(std::vector<Boxed> arguments) const;

  /// Runs the function, which cannot wait, to its end. Main thread only.
  [[nodiscard]] Boxed Call(std::span<const Boxed> arguments, const Reflect::Holder& result) const;

  /// Starts the function and logs its error: at once on the main thread, from any other early in the next frame, and
  /// not at all once the interpreter has ended.
  void Notify(std::span<const Boxed> arguments) const;

  /// The function as a static method that takes anything and is run as by `Notify`.
  [[nodiscard]] std::shared_ptr<const Reflect::Method> AsMethod(std::string name, Reflect::Marks marks = {}) const;

  /// The function as a callback of that type. One of a shape that is not allowed raises `InvalidCastError` when called.
  [[nodiscard]] Boxed AsCallback(const Reflect::Type& type) const;

 private:
  std::shared_ptr<const Anchor> anchor_;
};

void Describe(Reflect::TypeBuilder<Object>& type);

}  // namespace Script
