#pragma once

#include <string>
#include <vector>

#include "containers/MyDictionary.h"
#include "serialization/TypeIdTable.h"
#include "serialization/binders/NetConvertFast2.h"

namespace Net::Share {

/// The tables of `NetConvertFast2`. Not synchronised.
class BinderRegistry {
 public:
  /// Knows the built-in binders and then `added`, and has given the built-in types their ids.
  explicit BinderRegistry(std::vector<const ISerialize<>*> added = {});

  /// Those that are not built in.
  [[nodiscard]] const std::vector<const ISerialize<>*>& AddedBinders() const { return added_; }

  /// Adds all of them or none.
  void AddBinders(Binders binders);
  void DiscoverBinders();
  void AddBuiltInTypes();

  /// By name, since only a binder knows the C++ type of a collection.
  void AddType(const std::string& fullName);
  void AddTypeWithCollections(const Reflect::Type& type);

  [[nodiscard]] const Reflect::Type* TypeOf(std::uint16_t id) const { return ids_.TypeOf(id); }
  [[nodiscard]] NetConvertFast2::TypeBind Find(const Reflect::Type& type) const;

 private:
  void Discover(Binders binders);
  void Register(const ISerialize<>& binder);

  std::vector<const ISerialize<>*> added_;
  MyDictionary<std::string, const ISerialize<>*> bindTypes_;  // By the name of the type served.
  TypeIdTable ids_;
  std::vector<const ISerialize<>*> byId_;
};

}  // namespace Net::Share
