#include "serialization/WireMembers.h"

#include <algorithm>
#include <iterator>

namespace Net::Share {

std::vector<const Reflect::Member*> WireMembers(const Reflect::Type& type, std::type_index excluded) {
  const auto travels = [&](const Reflect::Member* member) {
    return member->IsPublic() && member->CanRead() && member->CanWrite() && !member->GetMarks().Has(excluded);
  };
  std::vector<const Reflect::Member*> members;
  std::ranges::copy_if(type.Fields(), std::back_inserter(members), travels);
  std::ranges::copy_if(type.Properties(), std::back_inserter(members), travels);
  return members;
}

}  // namespace Net::Share
