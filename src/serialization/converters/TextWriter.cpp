/*
 * Builds the text of a call piece by piece, in the order in which the reader takes it apart. Each
 * parameter gives its category, its full type name and its value, and WriteComposite branches into
 * arrays, dictionaries and objects, which lead back to it for nested values. A value found not to
 * read back raises an error, and the caller then gets no text at all. All output passes through
 * AppendLine, which ends each piece with the separator.
 */
#include <fmt/core.h>

#include <algorithm>

#include "platform/codec/ScalarText.h"
#include "serialization/converters/NetConvertOld.h"
#include "serialization/converters/TextForm.h"

namespace Net::Share::TextForm {
namespace {

using Reflect::ConstPlace;
using Reflect::Type;
using Reflect::View;

[[noreturn]] void Refuse(const Type& type) {
  throw NotSupportedError(fmt::format("This {} would not read back from the text form.", type.FullName()));
}

std::string ValueText(View value) {
  std::string text = Codec::PrintScalar(value);
  // A trial reading: what does not parse back to an equal value is refused here and does not
  // arrive changed.
  if (!Codec::ParseScalar(*value.type, text).Peek().Equals(value)) Refuse(*value.type);
  return text;
}

/// The form has no place for properties or private fields, so a value that consists of those would arrive blank.
bool HidesItsState(const Type& type) {
  // A type without any members passes, and is written as a bare FieldEnd.
  return !type.Members().empty() && std::ranges::none_of(type.Fields(), [](auto* field) { return Carries(*field); });
}

class Writer {
 public:
  std::string Finish(std::string_view name, std::span<const Boxed> pars) && {
    // The call Add with one int 5 gives four pieces: Add, the category, the type's full name and
    // 5.
    AppendLine(name);
    for (const Boxed& value : pars) WriteParameter(value.Peek());
    return std::move(text_);
  }

 private:
  void WriteParameter(View value) {
    // Items have a null marker and fields can be left out; a parameter has neither.
    if (!value) throw NullReferenceError("A parameter is null.");
    AppendLine(CategoryOf(*value.type));
    AppendLine(value.type->FullName());
    return IsSimple(*value.type) ? AppendLine(ValueText(value)) : WriteComposite(value);
  }

  void WriteComposite(View value) {
    if (++depth_ > kMaxDepth) throw FormatError("The value nests too deeply for the text form.");
    if (value.type->AsSequence() != nullptr) {
      WriteArray(ItemsOf(value));
    } else if (value.type->AsMap() != nullptr) {
      WriteDictionary(value);
    } else {
      WriteObject(value);
    }
    --depth_;
  }

  static std::vector<View> ItemsOf(View value) {
    const Reflect::Sequence& sequence = *value.type->AsSequence();
    std::vector<View> items(sequence.Count(value.data));
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = sequence.At(value.data, i).Peek();
    return items;
  }

  void WriteDictionary(View value) {
    std::vector<View> keys;
    std::vector<View> values;
    // One pass fills both lists, so the key and the value at one position belong together, which
    // is how the reader pairs them.
    value.type->AsMap()->ForEach(value.data, [&](ConstPlace key, ConstPlace item) {
      keys.push_back(key.Peek());
      values.push_back(item.Peek());
    });
    WriteArray(keys);
    WriteArray(values);
  }

  void WriteArray(const std::vector<View>& items) {
    AppendLine(std::to_string(items.size()));
    for (const View item : items) {
      // A list of "a" and null gives the pieces 2, HasValue, the pair of type name and a,
      // NullValue.
      AppendLine(item ? NetConvertOld::HasValue : NetConvertOld::NullValue);
      if (item) WriteItem(item);
    }
  }

  void WriteItem(View item) {
    const Type& type = *item.type;
    if (IsSimple(type)) return AppendLine(type.FullName(), ValueText(item));
    // A list or a dictionary may be a parameter or a field, but not an item.
    if (type.IsGeneric()) Refuse(type);
    if (type.IsArray()) {
      AppendLine(type.FullName(), std::to_string(type.AsSequence()->Count(item.data)));
    } else {
      AppendLine(type.FullName());
    }
    WriteComposite(item);
  }

  void WriteObject(View object) {
    if (!HasObjectForm(*object.type) || HidesItsState(*object.type)) Refuse(*object.type);
    for (const Reflect::Member* field : object.type->Fields()) {
      if (Carries(*field)) field->Read(object, [&](View value) { WriteField(*field, value); });
    }
    AppendLine(NetConvertOld::FieldEnd);
  }

  void WriteField(const Reflect::Member& field, View value) {
    // The reader sets the nullable fields to null before it reads any, so a missing one arrives as
    // null.
    if (!value) return;
    // A field travels without its type, so the reader can only make the declared one.
    if (*value.type != field.ValueType()) Refuse(*value.type);
    if (IsSimple(*value.type)) return AppendLine(field.Name(), ValueText(value));
    if (value.type->IsArray()) {
      AppendLine(field.Name(), value.type->FullName());
    } else {
      AppendLine(field.Name());
    }
    WriteComposite(value);
  }

  void AppendLine(std::string_view first, std::string_view second) {
    // The doubled braces print as single ones: Age and 5 become {Age}*{5}.
    AppendLine(fmt::format("{{{}{}{}}}", first, kPairJoint, second));
  }

  void AppendLine(std::string_view piece) {
    const std::size_t start = text_.size();
    text_.append(piece).append(NetConvertOld::Split);
    // The first separator from start on must be the one just added. A piece that holds one, or
    // ends in one that lacks only its last newline, would make an earlier match and be cut in the
    // wrong place.
    if (text_.find(NetConvertOld::Split, start) != start + piece.size()) Refuse(Reflect::TypeOf<std::string>());
  }

  std::string text_;
  int depth_ = 0;
};

}  // namespace

std::string Write(std::string_view name, std::span<const Boxed> pars) { return Writer().Finish(name, pars); }

}  // namespace Net::Share::TextForm
