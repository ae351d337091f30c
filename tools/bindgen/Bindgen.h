#pragma once

#include <span>
#include <string_view>

#include "serialization/generator/BinderGenerator.h"

/// The body of a generator program, whose one argument is the folder to write to. Returns the exit status.
int RunBindgen(std::span<char*> arguments, std::string_view name, const Net::Binding::BinderGenerator& generator,
               Net::Binding::BinderGenerator::Types types);
