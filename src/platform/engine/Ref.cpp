/*
 * Numbers objects from 1 in order of creation; 0 is left to empty handles.
 */
#include "platform/engine/Ref.h"

#include <atomic>

namespace Host {
namespace {

std::atomic<std::uint64_t> lastSerial = 0;

}  // namespace

Object::Object() : life_(std::make_shared<Life>(++lastSerial)) {}

}  // namespace Host
