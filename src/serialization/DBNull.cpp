#include "serialization/DBNull.h"

#include "platform/reflect/Boxed.h"

namespace Net::Share {

void DBNull::Describe(Reflect::TypeBuilder<DBNull>& type) { type.Class("System.DBNull"); }

}  // namespace Net::Share
