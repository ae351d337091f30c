/*
 * Registers NetState with the reflection layer, pairing each enumerator with the name it is
 * registered under.
 */
#include "net/protocol/NetState.h"

#include "platform/reflect/Boxed.h"

namespace Net::Share {

void Describe(Reflect::TypeBuilder<NetState>& type) {
  using enum NetState;
  type.Enum("Net.Share.NetState")
      .Enumerator("Default", Default)
      .Enumerator("禁止出入", 禁止出入)
      .Enumerator("结算", 结算);
}

}  // namespace Net::Share
