#pragma once

#include <cstdio>
#include <string>

namespace Arena {

/// Whole and at once, from any thread, so that a program at the other end of a pipe can follow.
inline void PrintLine(std::FILE* stream, const std::string& line) {
  std::fputs((line + '\n').c_str(), stream);
  std::fflush(stream);
}

}  // namespace Arena
