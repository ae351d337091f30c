#pragma once

// Marks for described fields, which tell a scene editor how to show them. They do nothing at run time.
namespace Net::Share {

struct DisplayOnly {};
struct EnumFlags {};

}  // namespace Net::Share
