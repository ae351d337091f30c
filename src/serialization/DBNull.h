#pragma once

#include "platform/reflect/Describe.h"

namespace Net::Share {

/// Stands for a missing database value. It has type ids, so that the later ones agree with a peer's, but no content.
struct DBNull {
  static void Describe(Reflect::TypeBuilder<DBNull>& type);
};

}  // namespace Net::Share
