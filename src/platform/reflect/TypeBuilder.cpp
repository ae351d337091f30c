#include "platform/reflect/TypeBuilder.h"

namespace Reflect {

void TypeDraft::SetName(std::string_view fullName, Kind kind, Marks marks) {
  facts_.fullName = fullName;
  facts_.kind = kind;
  facts_.marks = std::move(marks);
}

void TypeDraft::AddMember(std::string_view name, Member::Form form, const Holder& holder, Member::Access access,
                          Marks marks) {
  facts_.members.push_back(
      std::make_shared<Member>(std::string(name), form, holder, std::move(access), std::move(marks)));
}

void TypeDraft::AddMethod(std::string_view name, Signature signature, bool isStatic, Method::Body body, Marks marks) {
  facts_.methods.push_back(
      std::make_shared<Method>(std::string(name), std::move(signature), isStatic, std::move(body), std::move(marks)));
}

void TypeDraft::AddConstructor(Signature signature, Method::Body body, Marks marks) {
  facts_.constructors.push_back(
      std::make_shared<Method>("new", std::move(signature), /*isStatic=*/true, std::move(body), std::move(marks)));
}

}  // namespace Reflect
