#include "serialization/generator/BinderGenerator.h"

#include <fmt/format.h>

#include <fstream>
#include <set>

#include "serialization/WireMembers.h"
#include "serialization/generator/MemberText.h"
#include "serialization/generator/Spelling.h"

namespace Net::Binding {
namespace {

using Reflect::Type;
using Spelling::BinderName;
using Spelling::Indent;

constexpr std::string_view kPreamble =
    "// Written by the binder generator. Changes are lost when it runs again.\n"
    "#pragma once\n"
    "\n"
    "#include \"serialization/binders/Binder.h\"\n";

constexpr std::string_view kElementText = R"(struct {name} final : ::Net::Binding::Binder<{type}> {{
	void Write([[maybe_unused]] const {type}& value, Segment& stream) const override {{
{nesting}		[[maybe_unused]] std::uint8_t* const bits = ReserveBits(stream, {maskBytes});
{writes}	}}

	{type} Read(Segment& stream) const override {{
{nesting}		[[maybe_unused]] const ByteView bits = stream.ReadView({maskBytes});
		{type} value{{}};
{reads}		return value;
	}}
}};
)";

constexpr std::string_view kEntryText = R"(
namespace Binding {{
	inline ::Net::Share::Binders {}() {{
		return ::Net::Binding::InstancesOf<
			{}>();
	}}
}}
)";

std::string Include(std::string_view header) { return fmt::format("#include \"{}\"\n", header); }

/// Includes the binders that the members need, and declares them as well: types may refer to each other, and then a
/// file is included while it is still being read.
std::string Dependencies(const std::vector<MemberText>& members, std::string_view ownHeader) {
  std::set<std::string> includes;
  std::set<std::string> declarations;
  for (const MemberText& member : members) {
    if (const auto& binder = member.Binder()) {
      if (binder->header != ownHeader) includes.insert(Include(binder->header));
      declarations.insert("\n" + binder->Wrap(fmt::format("struct {};\n", binder->name)));
    }
  }
  return fmt::format("{}{}", fmt::join(includes, ""), fmt::join(declarations, ""));
}

std::string ElementText(const Type& type, const BinderName& binder, const std::vector<MemberText>& members) {
  std::string writes;
  std::string reads;
  bool nests = false;
  for (const MemberText& member : members) {
    writes += Indent(Indent(member.Write()));
    reads += Indent(Indent(member.Read()));
    nests |= member.Binder().has_value();
  }
  return fmt::format(kElementText, fmt::arg("name", binder.name), fmt::arg("type", Spelling::TypeName(type)),
                     fmt::arg("nesting", nests ? "\t\tconst Segment::Nesting nesting(stream);\n" : ""),
                     fmt::arg("maskBytes", Share::MaskBytes(members.size())), fmt::arg("writes", writes),
                     fmt::arg("reads", reads));
}

std::string SequenceText(const Type& type, bool addNs, std::string_view suffix, std::string_view container) {
  const BinderName binder(type, suffix, addNs);
  const std::string name = Spelling::TypeName(type);
  const std::string item = type.IsValueType() ? name : fmt::format("std::shared_ptr<{}>", name);
  return "\n" +
         binder.Wrap(fmt::format("struct {} final : ::Net::Binding::SequenceBinder<{}, {}<{}>> {{}};\n", binder.name,
                                 BinderName(type, Spelling::kElement, addNs).name, container, item));
}

}  // namespace

std::string BinderGenerator::Element(const Type& type, bool addNs) const {
  std::vector<MemberText> members;
  for (const Reflect::Member* member : Share::WireMembers(type)) members.emplace_back(*member, members.size(), addNs);

  const BinderName binder(type, Spelling::kElement, addNs);
  std::string text(kPreamble);
  for (const std::string& header : headers_) text += Include(header);
  return text + Dependencies(members, binder.header) + "\n" + binder.Wrap(ElementText(type, binder, members));
}

std::string BinderGenerator::Array(const Type& type, bool addNs) {
  return SequenceText(type, addNs, Spelling::kArray, "std::vector");
}

std::string BinderGenerator::List(const Type& type, bool addNs) {
  return SequenceText(type, addNs, Spelling::kList, "::List");
}

std::string BinderGenerator::FileName(const Type& type) { return BinderName(type, Spelling::kElement, true).header; }

void BinderGenerator::WriteFiles(const std::filesystem::path& folder, std::string_view name, Types types) const {
  std::string entry(kPreamble);
  std::vector<std::string> binders;
  for (const Type* type : types) {
    Save(folder / FileName(*type), Element(*type, /*addNs=*/true) + Array(*type, true) + List(*type, true));
    entry += Include(FileName(*type));
    for (const std::string_view suffix : {Spelling::kElement, Spelling::kArray, Spelling::kList}) {
      binders.push_back(BinderName(*type, suffix, true).name);
    }
  }
  Save(folder / fmt::format("{}.h", name), entry + fmt::format(kEntryText, name, fmt::join(binders, ",\n\t\t\t")));
}

void BinderGenerator::Save(const std::filesystem::path& file, std::string_view text, bool append) {
  std::ofstream stream(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!(stream << text << std::flush)) throw IoError(fmt::format("Could not write {}.", file.string()));
}

}  // namespace Net::Binding
