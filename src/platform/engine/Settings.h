#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/Service.h"
#include "platform/reflect/Describe.h"

namespace Host {

/// Small values that outlast a run, in "settings.json" in the data folder. The engine saves them at the end of a frame
/// that changed one. A getter gives `fallback` for a key that is missing or holds another type.
class Settings : public Service<Settings> {
 public:
  using Value = std::variant<int, float, std::string>;

  [[nodiscard]] bool Has(std::string_view key) { return Values().contains(key); }
  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0);
  [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0);
  [[nodiscard]] std::string GetString(std::string_view key, std::string fallback = {});

  void SetInt(std::string key, int value) { Set(std::move(key), value); }
  void SetFloat(std::string key, float value) { Set(std::move(key), value); }
  void SetString(std::string key, std::string value) { Set(std::move(key), std::move(value)); }
  void Remove(const std::string& key) { changed_ |= Values().erase(key) > 0; }

  /// In one step and for the owner alone, since a login may be among the values.
  void Save();

 private:
  using Map = std::map<std::string, Value, std::less<>>;

  template <class T>
  [[nodiscard]] T Get(std::string_view key, T fallback);
  void Set(std::string key, Value value);

  /// Reads the file on first use. A damaged one is logged and counts as empty.
  Map& Values();

  std::filesystem::path path_;
  Map values_;
  bool changed_ = false;
};

void Describe(Reflect::TypeBuilder<Settings>& type);

}  // namespace Host
