#include "platform/engine/Settings.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/os/File.h"
#include "platform/os/Folders.h"

namespace Host {

int Settings::GetInt(std::string_view key, int fallback) { return Get(key, fallback); }
float Settings::GetFloat(std::string_view key, float fallback) { return Get(key, fallback); }
std::string Settings::GetString(std::string_view key, std::string fallback) { return Get(key, std::move(fallback)); }

void Settings::Save() {
  if (!std::exchange(changed_, false)) return;
  auto file = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    auto& entry = file[key];
    std::visit([&](const auto& typed) { entry = typed; }, value);
  }
  Os::ReplaceFile(path_, AsBytes(file.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)));
}

template <class T>
T Settings::Get(std::string_view key, T fallback) {
  const auto found = Values().find(key);
  const T* value = found != values_.end() ? std::get_if<T>(&found->second) : nullptr;
  return value != nullptr ? *value : fallback;
}

void Settings::Set(std::string key, Value value) {
  const auto [entry, added] = Values().try_emplace(std::move(key), value);
  changed_ |= added || entry->second != value;
  entry->second = std::move(value);
}

Settings::Map& Settings::Values() {
  if (!path_.empty()) return values_;
  path_ = Os::PersistentDataPath() / "settings.json";
  if (!std::filesystem::exists(path_)) return values_;
  const auto file = nlohmann::json::parse(Os::ReadFile(path_), nullptr, /*allow_exceptions=*/false);
  if (!file.is_object()) {
    Log::Error(fmt::format("{} is damaged; starting without settings.", path_.string()));
    return values_;
  }
  for (const auto& entry : file.items()) {
    const auto& value = entry.value();
    if (value.is_number_integer()) values_[entry.key()] = value.get<int>();
    if (value.is_number_float()) values_[entry.key()] = value.get<float>();
    if (value.is_string()) values_[entry.key()] = value.get<std::string>();
  }
  return values_;
}

}  // namespace Host
