#pragma once

#include <map>
#include <memory>

namespace Desktop {

/// The driver's copies of the scene's shared resources. Each is made when it is first drawn, and stays for as long as
/// its source lives.
template <class Source, class Copy>
class Residents {
 public:
  [[nodiscard]] Copy& Of(const std::shared_ptr<Source>& source) {
    return copies_.try_emplace(source, *source).first->second;
  }

  void DropUnused() {
    std::erase_if(copies_, [](const auto& entry) { return entry.first.expired(); });
  }

 private:
  std::map<std::weak_ptr<Source>, Copy, std::owner_less<>> copies_;
};

}  // namespace Desktop
