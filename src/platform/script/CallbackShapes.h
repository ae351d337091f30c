#pragma once

#include <set>
#include <string>

#include "platform/reflect/Boxed.h"

namespace Script {

/// The parameters and results of the callbacks for which a script function may stand. A shape goes by declared types,
/// so `void(Texture)` covers `std::function<void(std::shared_ptr<Texture>)>` and `Handler<const Texture&>` alike.
class CallbackShapes {
 public:
  template <class... Shapes>
  void Allow() {
    (shapes_.insert(TextOf(decltype(Reflect::CallOf(static_cast<Shapes*>(nullptr)))::MakeSignature())), ...);
  }

  [[nodiscard]] bool Allows(const Reflect::Signature& shape) const { return shapes_.contains(TextOf(shape)); }

 private:
  static std::string TextOf(const Reflect::Signature& shape) { return shape.ToString("callback"); }

  std::set<std::string> shapes_;
};

}  // namespace Script
