#include "bindgen/Bindgen.h"

#include <fmt/core.h>

#include <exception>

int RunBindgen(std::span<char*> arguments, std::string_view name, const Net::Binding::BinderGenerator& generator,
               Net::Binding::BinderGenerator::Types types) {
  if (arguments.size() != 2 || arguments[1][0] == '-') {
    fmt::print(stderr, "Usage: bindgen_{0} FOLDER\nWrites {0}.h and the binders of {1} types.\n", name, types.size());
    return 2;
  }
  try {
    std::filesystem::create_directories(arguments[1]);
    generator.WriteFiles(arguments[1], name, types);
    return 0;
  } catch (const std::exception& failure) {
    fmt::print(stderr, "bindgen_{}: {}\n", name, failure.what());
    return 1;
  }
}
