#include "serialization/converters/Data.h"

#include <fmt/core.h>

#include "platform/base/ToText.h"
#include "serialization/converters/NetConvertFast.h"

namespace Net::Share {
namespace {

std::string Summary(std::string_view type, const std::optional<Bytes>& buffer) {
  return fmt::format("类型:{}|字节大小:{}", type, buffer ? buffer->size() : 0);
}

}  // namespace

std::string Data::ToString() const { return Summary(type, buffer); }

std::string FastData::ToString() const { return Summary(ToText(NetConvertFast::GetTypeHash(type)), buffer); }

void Describe(Reflect::TypeBuilder<Data>& type) {
  type.Record("Net.Share.Data", Reflect::Protobuf::AllFields).Field("type", &Data::type).Field("buffer", &Data::buffer);
}

void Describe(Reflect::TypeBuilder<FastData>& type) {
  type.Record("Net.Share.FastData", Reflect::Protobuf::AllFields)
      .Field("type", &FastData::type)
      .Field("buffer", &FastData::buffer);
}

}  // namespace Net::Share
