#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/Parameter.h"
#include "platform/reflect/Boxed.h"

namespace Net::Share {

/// A remote call of the text protocol, with each argument as JSON beside the name of its type.
struct MessageModelBase {
  /// Throws when a type is unknown or an argument does not fit its type.
  [[nodiscard]] std::optional<std::vector<Boxed>> GetPars() const;

  std::uint8_t cmd = 0;
  std::optional<std::string> func;

  /// A null argument is a null entry.
  std::optional<std::vector<std::shared_ptr<Parameter>>> pars;
};

struct MessageModel : MessageModelBase {
  MessageModel() = default;
  MessageModel(std::uint8_t cmd, std::string func, const std::optional<std::vector<Boxed>>& pars);
};

void Describe(Reflect::TypeBuilder<MessageModelBase>& type);
void Describe(Reflect::TypeBuilder<MessageModel>& type);

}  // namespace Net::Share
