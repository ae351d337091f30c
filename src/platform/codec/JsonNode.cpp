#include "platform/codec/JsonNode.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/base/ItemLimit.h"

namespace Codec {
namespace {

using Kind = JsonNode::Kind;

class TreeBuilder final : public nlohmann::json::json_sax_t {
 public:
  explicit TreeBuilder(std::string_view json) : json_(json) {}

  [[nodiscard]] JsonNode Finish() && { return std::move(open_.front().children.at(0)); }

  bool null() override { return Add(Kind::Null); }
  bool boolean(bool value) override { return Add(Kind::Bool, value ? "true" : "false"); }
  bool number_integer(std::int64_t value) override { return Add(Kind::Number, std::to_string(value)); }
  bool number_unsigned(std::uint64_t value) override { return Add(Kind::Number, std::to_string(value)); }
  bool string(std::string& value) override { return Add(Kind::Text, std::move(value)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(Kind::Object); }
  bool start_array(std::size_t) override { return Open(Kind::Array); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool number_float(double, const std::string& digits) override {
    std::string text = digits;
    std::ranges::replace(text, ',', '.');  // The parser puts the locale's decimal point in.
    return Add(Kind::Number, std::move(text));
  }

  bool key(std::string& name) override {
    key_ = std::move(name);
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
    Refuse(position);
  }

  [[noreturn]] void Refuse(std::size_t position) const {
    const auto line = 1 + std::ranges::count(json_.substr(0, position), '\n');
    throw FormatError(fmt::format("Malformed JSON near byte {}, in line {}.", position, line));
  }

 private:
  bool Add(Kind kind, std::string text = {}) {
    ItemLimit::Count(1);
    open_.back().children.push_back({kind, std::exchange(key_, {}), std::move(text)});
    return true;
  }

  bool Open(Kind kind) {
    if (open_.size() > JsonNode::kMaxDepth)
      throw FormatError(fmt::format("JSON nests more than {} deep.", JsonNode::kMaxDepth));
    ItemLimit::Count(1);
    open_.push_back({kind, std::exchange(key_, {})});
    return true;
  }

  bool Close() {
    open_[open_.size() - 2].children.push_back(std::move(open_.back()));
    open_.pop_back();
    return true;
  }

  std::string_view json_;
  /// The arrays and objects that have begun and not ended, after one that only collects the result.
  std::vector<JsonNode> open_{1};
  std::string key_;
};

}  // namespace

JsonNode JsonNode::Parse(std::string_view json) {
  TreeBuilder builder(json);
  // The parser would take it for the end, and so accept whatever follows.
  if (const std::size_t zero = json.find('\0'); zero != std::string_view::npos) builder.Refuse(zero);
  nlohmann::json::sax_parse(json, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                            /*ignore_comments=*/true);
  return std::move(builder).Finish();
}

const JsonNode* JsonNode::Find(std::string_view key) const {
  const auto found = std::ranges::find(children, key, &JsonNode::name);
  return Is(Kind::Object) && found != children.end() ? &*found : nullptr;
}

}  // namespace Codec
