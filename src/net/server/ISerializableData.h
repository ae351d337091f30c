#pragma once

#include <cstdint>
#include <string>

#include "platform/reflect/Describe.h"

namespace Net::Share {

/// The base of a record in a `DataBase`. The record's description names it with `Base<ISerializableData>()`.
struct ISerializableData {
  /// The account, or whatever else tells the record from all others.
  std::string UIDKey;

  /// The offset of the record's slot in the file. The database sets it.
  std::int64_t StreamPosition = 0;
};

void Describe(Reflect::TypeBuilder<ISerializableData>& type);

}  // namespace Net::Share
