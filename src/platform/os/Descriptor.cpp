#include "platform/os/Descriptor.h"

#include <unistd.h>

namespace Os {

Descriptor::~Descriptor() {
  if (number_ >= 0) close(number_);
}

}  // namespace Os
