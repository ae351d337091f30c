#pragma once

#include <any>
#include <typeindex>
#include <vector>

namespace Reflect {

/// A member that is not public: only those who ask for all members see it.
struct Private {};

/// A member that the converters leave out.
struct NonSerialized {};

/// A member, method or constructor that the script may use. On a type it opens all that the type itself describes.
struct Scripted {};

/// For generated code, the member function that reads a property when it is not named as the property is.
struct ReadThrough {
  const char* name;
};

/// A type that has a protobuf form, and which of its members that form takes.
enum class Protobuf { AllFields, PublicMembers };

/// The marks on a type, a member or a method. Any copyable value can be one. A mark that names a `MarkedAs` type, as
/// the synonyms of a mark do, is kept and found as that type.
class Marks {
 public:
  template <class... Values>
  [[nodiscard]] static Marks Of(const Values&... values) {
    Marks marks;
    (marks.Add(values), ...);
    return marks;
  }

  template <class Mark>
  void Add(const Mark& mark) {
    if constexpr (requires { typename Mark::MarkedAs; }) {
      marks_.emplace_back(static_cast<const typename Mark::MarkedAs&>(mark));
    } else {
      marks_.emplace_back(mark);
    }
  }

  template <class Mark>
  [[nodiscard]] const Mark* Find() const {
    return std::any_cast<Mark>(Find(typeid(Mark)));
  }

  template <class Mark>
  [[nodiscard]] bool Has() const {
    return Has(typeid(Mark));
  }
  [[nodiscard]] bool Has(std::type_index mark) const { return Find(mark) != nullptr; }

 private:
  [[nodiscard]] const std::any* Find(std::type_index mark) const {
    for (const std::any& candidate : marks_) {
      if (mark == candidate.type()) return &candidate;
    }
    return nullptr;
  }

  std::vector<std::any> marks_;
};

}  // namespace Reflect
