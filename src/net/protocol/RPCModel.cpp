#include "net/protocol/RPCModel.h"

#include <fmt/core.h>

#include "net/protocol/NetCmd.h"
#include "platform/base/ToText.h"

namespace Net::Share {

RPCModel::RPCModel(std::uint8_t cmd, Bytes buffer, bool kernel, bool serialize, std::uint16_t methodMask)
    : kernel(kernel), cmd(cmd), methodMask(methodMask), serialize(serialize) {
  SetBuffer(std::move(buffer));
}

RPCModel::RPCModel(std::uint8_t cmd, std::string func, std::vector<Boxed> pars, bool kernel, bool serialize,
                   std::uint16_t methodMask)
    : kernel(kernel),
      cmd(cmd),
      func(std::move(func)),
      methodMask(methodMask),
      pars(std::move(pars)),
      serialize(serialize) {}

RPCModel::RPCModel(std::uint8_t cmd, std::uint16_t methodMask, std::vector<Boxed> pars)
    : RPCModel(cmd, std::string(), std::move(pars), /*kernel=*/true, /*serialize=*/true, methodMask) {}

ByteView RPCModel::Payload() const {
  if (count == 0) return {};
  if (!buffer) throw ArgumentNullError("buffer");
  if (index < 0 || count < 0 || std::int64_t{index} + count > std::ssize(*buffer))
    throw ArgumentOutOfRangeError("count");
  return ByteView(*buffer).subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
}

void RPCModel::SetBuffer(Bytes payload) {
  index = 0;
  count = static_cast<std::int32_t>(payload.size());
  buffer = std::make_shared<const Bytes>(std::move(payload));
}

std::string RPCModel::ToString() const {
  return fmt::format("指令:{} 内核:{} 方法:{} 数据:{}", NetCmd::NameOf(cmd), ToText(kernel), func,
                     buffer ? buffer->size() : 0);
}

const Boxed& FuncData::operator[](int index) const {
  if (index < 0 || index >= std::ssize(pars)) throw IndexOutOfRangeError();
  return pars[static_cast<std::size_t>(index)];
}

std::string FuncData::ToString() const {
  return fmt::format("{}:{}", name, Reflect::TypeOf<std::vector<Boxed>>().FullName());
}

void Describe(Reflect::TypeBuilder<RPCModel>& type) {
  type.Record("Net.Share.RPCModel")
      .Field("kernel", &RPCModel::kernel)
      .Field("cmd", &RPCModel::cmd)
      .Field("buffer", &RPCModel::buffer)
      .Field("index", &RPCModel::index)
      .Field("count", &RPCModel::count)
      .Field("func", &RPCModel::func, Reflect::Scripted())
      .Field("methodMask", &RPCModel::methodMask, Reflect::Scripted())
      .Field("pars", &RPCModel::pars, Reflect::Scripted())
      .Field("serialize", &RPCModel::serialize)
      .Field("bigData", &RPCModel::bigData, Reflect::Private());
}

}  // namespace Net::Share
