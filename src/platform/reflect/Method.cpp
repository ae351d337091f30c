#include "platform/reflect/Method.h"

#include <fmt/core.h>

#include "platform/reflect/Boxed.h"

namespace Reflect {

std::vector<Boxed> Signature::Fit(std::span<const Boxed> arguments) const {
  if (takesAnything) return {arguments.begin(), arguments.end()};
  if (arguments.size() != parameters.size()) {
    throw ArgumentError(fmt::format("{} arguments were given for {} parameters.", arguments.size(), parameters.size()));
  }
  std::vector<Boxed> fitted;
  fitted.reserve(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Type& type = parameters[i]->DeclaredType();
    const bool needsDefault = !arguments[i] && !parameters[i]->IsNullable() && type.CanCreate() && !type.Is(Kind::Live);
    fitted.push_back(needsDefault ? type.Create() : arguments[i].ConvertTo(type));
  }
  return fitted;
}

std::string Signature::ToString(std::string_view name) const {
  std::string list = takesAnything ? "..." : "";
  for (const Holder* parameter : parameters) list += (list.empty() ? "" : ", ") + parameter->DeclaredType().FullName();
  return fmt::format("{} {}({})", result != nullptr ? result->DeclaredType().FullName() : "System.Void", name, list);
}

Method::Method(std::string name, Signature signature, bool isStatic, Body body, Marks marks)
    : name_(std::move(name)),
      signature_(std::move(signature)),
      isStatic_(isStatic),
      body_(std::move(body)),
      marks_(std::move(marks)) {}

Boxed Method::Invoke(const Boxed& target, std::span<const Boxed> arguments) const {
  return body_(target, signature_.Fit(arguments));
}

void Describe(TypeBuilder<Method>& type) {
  type.LiveClass("System.Method", Scripted()).Property("Name", &Method::Name, nullptr);
}

}  // namespace Reflect
