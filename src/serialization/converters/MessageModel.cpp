#include "serialization/converters/MessageModel.h"

#include "platform/codec/Json.h"
#include "serialization/converters/NetConvertOld.h"

namespace Net::Share {
namespace {

Boxed ValueOf(const Parameter& parameter) {
  const Reflect::Type* type = NetConvertOld::GetType(parameter.typeName);
  if (type == nullptr) throw FormatError("There is no type named " + parameter.typeName + ".");
  return Codec::Json::Read(*type, parameter.jsonStr);
}

}  // namespace

std::optional<std::vector<Boxed>> MessageModelBase::GetPars() const {
  if (!pars) return std::nullopt;
  std::vector<Boxed> values;
  for (const auto& parameter : *pars) values.push_back(parameter ? ValueOf(*parameter) : Boxed());
  return values;
}

MessageModel::MessageModel(std::uint8_t cmd, std::string func, const std::optional<std::vector<Boxed>>& pars)
    : MessageModelBase{cmd, std::move(func)} {
  if (!pars) return;
  auto& entries = this->pars.emplace();
  for (const Boxed& value : *pars) {
    entries.push_back(value ? std::make_shared<Parameter>(value.GetType()->FullName(), Codec::Json::Write(value))
                            : nullptr);
  }
}

}  // namespace Net::Share
