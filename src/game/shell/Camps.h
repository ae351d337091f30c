#pragma once

#include <cstdint>
#include <string_view>

#include "platform/reflect/Describe.h"

/// Red and blue.
enum class Camps : std::int32_t { 红方, 蓝方 };

void Describe(Reflect::TypeBuilder<Camps>& type);

/// Also the name of the goal point in which the camp scores. Empty for a value that is no camp.
[[nodiscard]] constexpr std::string_view NameOf(Camps camp) {
  return camp == Camps::红方 ? "红方" : camp == Camps::蓝方 ? "蓝方" : "";
}
