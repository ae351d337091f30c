#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/reflect/BoxedCore.h"

namespace Reflect {

struct Signature {
  std::vector<const Holder*> parameters;
  const Holder* result = nullptr;  ///< Null when there is none.
  bool takesAnything = false;      ///< Any number of arguments of any type, as a script's function takes.

  /// The arguments as the parameters take them. Raises `ArgumentError` or `InvalidCastError` when they do not fit.
  [[nodiscard]] std::vector<Boxed> Fit(std::span<const Boxed> arguments) const;

  /// "System.Void Login(System.String, System.String)".
  [[nodiscard]] std::string ToString(std::string_view name) const;
};

class Method {
 public:
  /// Is given arguments that fit the signature.
  using Body = std::function<Boxed(const Boxed& target, std::span<const Boxed> arguments)>;

  Method(std::string name, Signature signature, bool isStatic, Body body, Marks marks = {});

  [[nodiscard]] const std::string& Name() const { return name_; }
  /// Null for a method that was made at run time and belongs to no type.
  [[nodiscard]] const Type* DeclaringType() const { return owner_; }
  [[nodiscard]] const Signature& GetSignature() const { return signature_; }
  [[nodiscard]] const Marks& GetMarks() const { return marks_; }
  [[nodiscard]] bool IsStatic() const { return isStatic_; }
  [[nodiscard]] std::string ToString() const { return signature_.ToString(name_); }

  /// Null when the method has no result. A static method ignores `target`.
  Boxed Invoke(const Boxed& target, std::span<const Boxed> arguments) const;

 private:
  friend class Type;

  std::string name_;
  Signature signature_;
  bool isStatic_;
  Body body_;
  Marks marks_;
  const Type* owner_ = nullptr;
};

/// A method is a value too, so that a script can hold one.
void Describe(TypeBuilder<Method>& type);

/// The operations of a callback type.
class Callback {
 public:
  using Body = std::function<Boxed(std::span<const Boxed> arguments)>;

  [[nodiscard]] virtual const Signature& GetSignature() const = 0;
  /// A callback of this type that boxes its arguments for `body`.
  [[nodiscard]] virtual Boxed Wrap(Body body) const = 0;
  virtual Boxed Invoke(const void* callback, std::span<const Boxed> arguments) const = 0;

 protected:
  ~Callback() = default;
};

/// The operations of an event type. To remove a handler, pass the box that was added or a copy of it.
class EventAccess {
 public:
  [[nodiscard]] virtual const Type& HandlerType() const = 0;
  virtual void Add(void* event, const Boxed& handler) const = 0;
  virtual void Remove(void* event, const Boxed& handler) const = 0;

 protected:
  ~EventAccess() = default;
};

}  // namespace Reflect
