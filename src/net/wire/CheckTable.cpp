/*
 * Adds a log entry to `IsCheckPair` for a mismatch, an index out of range included.
 */
#include "net/wire/CheckTable.h"

#include "containers/NDebug.h"

namespace Net::Wire {

bool VerifyCheckPair(const CheckTable& table, int index, std::uint8_t code) {
  if (IsCheckPair(table, index, code)) return true;
  NDebug::LogError("CRC校验失败:");
  return false;
}

}  // namespace Net::Wire
