#include "platform/reflect/Scalars.h"

#include <array>
#include <utility>

#include "platform/reflect/Boxed.h"

namespace Reflect {
namespace {

constexpr std::pair<TypeCode, const char*> kNames[] = {
    {TypeCode::Boolean, "System.Boolean"}, {TypeCode::Char, "System.Char"},         {TypeCode::SByte, "System.SByte"},
    {TypeCode::Byte, "System.Byte"},       {TypeCode::Int16, "System.Int16"},       {TypeCode::UInt16, "System.UInt16"},
    {TypeCode::Int32, "System.Int32"},     {TypeCode::UInt32, "System.UInt32"},     {TypeCode::Int64, "System.Int64"},
    {TypeCode::UInt64, "System.UInt64"},   {TypeCode::Single, "System.Single"},     {TypeCode::Double, "System.Double"},
    {TypeCode::Decimal, "System.Decimal"}, {TypeCode::DateTime, "System.DateTime"}, {TypeCode::String, "System.String"},
};

auto DefineScalars() {
  std::array<const Type*, static_cast<std::size_t>(TypeCode::String) + 1> types{};
  for (const auto& [code, name] : kNames) {
    TypeFacts facts{.fullName = name, .kind = Kind::Scalar, .code = code};
    if (code == TypeCode::String) facts.operations = {.create = Create<std::string>, .copy = Copy<std::string>};
    types[static_cast<std::size_t>(code)] = &Type::Define(std::move(facts));
  }
  return types;
}

}  // namespace

const Type& ScalarType(TypeCode code) {
  static const auto types = DefineScalars();
  const auto index = static_cast<std::size_t>(code);
  if (index >= types.size() || types[index] == nullptr) throw ArgumentOutOfRangeError("code");
  return *types[index];
}

}  // namespace Reflect
