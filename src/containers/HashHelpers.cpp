#include "containers/HashHelpers.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <random>

#include "platform/base/Errors.h"

namespace Net::Share {

const std::array<std::int32_t, 72> HashHelpers::primes = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

std::int32_t HashHelpers::GetPrime(std::int32_t min) {
  if (min < 0) throw ArgumentError("Arg_HTCapacityOverflow");
  if (min <= primes.back()) return *std::lower_bound(primes.begin(), primes.end(), min);
  for (std::int32_t candidate = min | 1; candidate != std::numeric_limits<std::int32_t>::max(); candidate += 2) {
    if (IsPrime(candidate) && (candidate - 1) % 101 != 0) return candidate;
  }
  return min;
}

std::int32_t HashHelpers::ExpandPrime(std::int32_t oldSize) {
  // Wraps to a negative number from 2^30 on, which `GetPrime` refuses.
  const auto doubled = static_cast<std::int32_t>(std::int64_t{oldSize} * 2);
  return oldSize < MaxPrimeArrayLength && doubled > MaxPrimeArrayLength ? MaxPrimeArrayLength : GetPrime(doubled);
}

bool HashHelpers::IsPrime(std::int32_t candidate) {
  if (candidate % 2 == 0) return candidate == 2;
  for (std::int32_t divisor = 3; divisor <= candidate / divisor; divisor += 2) {
    if (candidate % divisor == 0) return false;
  }
  return true;
}

std::int64_t HashHelpers::GetEntropy() {
  static std::mutex mutex;
  static std::array<std::int64_t, bufferSize / sizeof(std::int64_t)> block;
  static std::size_t next = block.size();

  const std::lock_guard lock(mutex);
  if (next == block.size()) {
    std::random_device source("/dev/urandom");
    for (std::int64_t& word : block) word = static_cast<std::int64_t>(std::uint64_t{source()} << 32 | source());
    next = 0;
  }
  return block[next++];
}

}  // namespace Net::Share
