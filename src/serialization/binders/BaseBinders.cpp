#include "serialization/binders/BaseBinders.h"

#include "serialization/DBNull.h"
#include "serialization/binders/Binder.h"
#include "serialization/binders/BuiltIns.h"

namespace Net::Share {

std::vector<const ISerialize<>*> BaseBinders() {
  std::vector<const ISerialize<>*> all;
  const auto add = [&]<class T>() {
    const Binders three = Binding::InstancesOf<NetConvertFast2::BaseBind<T>, NetConvertFast2::BaseArrayBind<T>,
                                               NetConvertFast2::BaseListBind<T>>();
    all.insert(all.end(), three.begin(), three.end());
  };
  BaseTypes::ForEach(add);
  TypeList<DBNull>::ForEach(add);
  return all;
}

}  // namespace Net::Share
