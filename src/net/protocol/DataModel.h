#pragma once

#include <cstdint>

#include "net/protocol/RPCModel.h"
#include "platform/reflect/List.h"

namespace Net::Share {

/// A batch of records, for applications; the framework sends none.
struct DataModel {
  List<RPCModel> buffers;
  std::int32_t count = 0;
};

struct NetSystem {
  static inline bool CreateScene = true;
};

void Describe(Reflect::TypeBuilder<DataModel>& type);

}  // namespace Net::Share
