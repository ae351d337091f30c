/*
 * Lists the record base's fields for reflection, so that a derived record's description can build
 * on them.
 */
#include "net/server/ISerializableData.h"

#include "platform/reflect/Boxed.h"

namespace Net::Share {

void Describe(Reflect::TypeBuilder<ISerializableData>& type) {
  type.Class("Net.Share.ISerializableData")
      .Field("UIDKey", &ISerializableData::UIDKey)
      .Field("StreamPosition", &ISerializableData::StreamPosition);
}

}  // namespace Net::Share
