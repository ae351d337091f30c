#pragma once

#include <string>
#include <vector>

#include "containers/NetConvertBase.h"
#include "net/protocol/RPCModel.h"

namespace Net::Share {

/// The form of remote calls when no adapter is installed: each parameter travels with the full name of its type, so a
/// type of the application's own must be registered on the receiving end. Any thread may call it.
class NetConvert : public NetConvertBase {
 public:
  /// Chooses the members that JSON takes: those named in `props` when `retain` is set, and otherwise all others.
  class LimitPropsContractResolver {
   public:
    LimitPropsContractResolver(std::vector<std::string> props, bool retain)
        : props_(std::move(props)), retain_(retain) {}

    bool operator()(const Reflect::Member& member) const;

   private:
    std::vector<std::string> props_;
    bool retain_;
  };

  /// `flag` is put in front as it is. A call that cannot be encoded is logged, and gives no bytes.
  [[nodiscard]] static Bytes Serialize(const RPCModel& model, ByteView flag = {});

  /// A range that does not lie in `buffer` sets `error`, and bytes that are no call raise one. A parameter of an
  /// unknown type, or with JSON that cannot be read, arrives as null; the first unknown type of a call is logged.
  [[nodiscard]] static FuncData Deserialize(ByteView buffer, int index, int count);
  [[nodiscard]] static FuncData Deserialize(ByteView buffer);

  /// The JSON step by itself. A failure is logged, and gives no bytes or null.
  [[nodiscard]] static Bytes SerializeComplex(const Reflect::Type& type, const Boxed& value);
  [[nodiscard]] static Boxed DeserializeComplex(const Reflect::Type& type, ByteView buffer);
};

}  // namespace Net::Share
