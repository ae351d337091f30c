#pragma once

#include <string>
#include <utility>

#include "platform/reflect/Describe.h"

namespace Net::Share {

/// One argument of a JSON message.
struct Parameter {
  /// The full name of the argument's type.
  std::string typeName;
  std::string jsonStr;

  Parameter() = default;
  Parameter(std::string typeName, std::string jsonStr) : typeName(std::move(typeName)), jsonStr(std::move(jsonStr)) {}
};

void Describe(Reflect::TypeBuilder<Parameter>& type);

}  // namespace Net::Share
