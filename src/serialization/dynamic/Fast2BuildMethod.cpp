#include "serialization/dynamic/Fast2BuildMethod.h"

#include <map>

#include "containers/NDebug.h"
#include "platform/base/Text.h"
#include "serialization/binders/NetConvertFast2.h"
#include "serialization/dynamic/Workshop.h"
#include "serialization/generator/BinderGenerator.h"

namespace Net::Share {
namespace {

using Binding::BinderGenerator;
using Reflect::Type;

constexpr int kLanguageVersions = 9;

constexpr std::string_view kEntrySource = R"(#include "DynamicBinders.h"
extern "C" void GetBinders(Net::Share::Binders& binders) { binders = Binding::DynamicBinders(); }
)";

const char* LanguageOption(int index) {
  if (index < 0 || index >= kLanguageVersions) throw IndexOutOfRangeError();
  return index == 0 ? "-std=c++2b" : index == 1 ? "-std=gnu++20" : "-std=c++20";
}

/// The files of earlier dynamic builds by name, for the types of a later one that have those types as members.
std::map<std::string, std::string>& EarlierFiles() {
  static std::map<std::string, std::string> files;
  return files;
}

Binders CompileBinders(const char* languageOption, Fast2BuildMethod::Types types) {
  const Fast2BuildMethod::Options& options = Fast2BuildMethod::Settings();
  const Workshop workshop;
  const std::filesystem::path source = workshop.Folder() / "entry.cpp";
  for (const auto& [name, text] : EarlierFiles()) BinderGenerator::Save(workshop.Folder() / name, text);
  BinderGenerator(options.headers).WriteFiles(workshop.Folder(), "DynamicBinders", types);
  BinderGenerator::Save(source, kEntrySource);

  std::vector<std::string> command = {options.compiler, languageOption, "-O1", "-ffp-contract=off", source};
  for (const auto& folder : options.includeFolders) command.push_back("-I" + folder.string());
  Binders binders;
  reinterpret_cast<void (*)(Binders&)>(workshop.BuildAndLoad(std::move(command), "GetBinders"))(binders);
  return binders;
}

/// The errors without the notes around them, or all of `output` when none can be told apart.
void LogCompileErrors(std::string_view output) {
  std::vector<std::string_view> errors = SplitText(output, "\n");
  std::erase_if(errors, [](std::string_view line) { return line.find("error: ") == std::string_view::npos; });
  if (errors.empty()) errors.push_back(output);
  NDebug::LogError("编译错误：");
  for (const std::string_view error : errors) NDebug::LogError(error);
}

Fast2BuildMethod::Options InitialOptions() {
  const std::vector<std::string_view> folders = SplitText(VORTELLA_INCLUDE_FOLDERS, ":");
  return {.includeFolders = {folders.begin(), folders.end()}, .compiler = VORTELLA_COMPILER};
}

}  // namespace

Fast2BuildMethod::Options& Fast2BuildMethod::Settings() {
  static Options options = InitialOptions();
  return options;
}

std::string Fast2BuildMethod::ElementText(const Type& type, bool addNs) {
  return BinderGenerator(Settings().headers).Element(type, addNs);
}

std::string Fast2BuildMethod::BuildArray(const Type& type, bool addNs) { return BinderGenerator::Array(type, addNs); }

std::string Fast2BuildMethod::BuildGeneric(const Type& type, bool addNs) { return BinderGenerator::List(type, addNs); }

void Fast2BuildMethod::Build(const Type& type, bool addNs, const std::filesystem::path& savePath) {
  BinderGenerator::Save(savePath / BinderGenerator::FileName(type), Build(type, addNs));
}

void Fast2BuildMethod::BuildArray(const Type& type, bool addNs, const std::filesystem::path& savePath) {
  BinderGenerator::Save(savePath / BinderGenerator::FileName(type), BuildArray(type, addNs), /*append=*/true);
}

void Fast2BuildMethod::BuildGeneric(const Type& type, bool addNs, const std::filesystem::path& savePath) {
  BinderGenerator::Save(savePath / BinderGenerator::FileName(type), BuildGeneric(type, addNs), /*append=*/true);
}

bool Fast2BuildMethod::DynamicBuild(int compilerOptionsIndex, Types types) {
  try {
    NetConvertFast2::Init(CompileBinders(LanguageOption(compilerOptionsIndex), types), types);
  } catch (const CompileError& failure) {
    LogCompileErrors(failure.what());
    return false;
  }
  for (const Type* type : types) {
    EarlierFiles()[BinderGenerator::FileName(*type)] =
        Build(*type, true) + BuildArray(*type, true) + BuildGeneric(*type, true);
  }
  NDebug::Log("编译成功");
  return true;
}

}  // namespace Net::Share
