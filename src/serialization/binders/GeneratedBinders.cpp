#include "BuiltInBinders.h"
#include "serialization/binders/BuiltIns.h"

namespace Net::Share {

Binders GeneratedBinders() { return ::Binding::BuiltInBinders(); }

}  // namespace Net::Share
