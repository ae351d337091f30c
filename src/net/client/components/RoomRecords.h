#pragma once

#include <optional>
#include <string>

#include "net/protocol/NetState.h"
#include "platform/reflect/Describe.h"

namespace Net::Component {

struct JoinData {
  std::optional<std::string> name;
  bool ready = false;
  bool teamTag = false;
  std::optional<std::string> iconName;
};

struct RoomData {
  std::optional<std::string> name;
  int num = 0;
  int currNum = 0;
  Share::NetState state = Share::NetState::Default;
  int mode = 0;
};

void Describe(Reflect::TypeBuilder<JoinData>& type);
void Describe(Reflect::TypeBuilder<RoomData>& type);

}  // namespace Net::Component
