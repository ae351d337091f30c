/*
 * Packs an operation's buttons into bits of BtnOperates, stamps player ids and gives views and
 * short texts of operations.
 */
#include "net/protocol/Operation.h"

#include <fmt/core.h>

#include "containers/NetConvertBase.h"

namespace Net::Share {
namespace {

// Getters and setters share these positions, so both change together.
constexpr std::uint8_t kFlashBit = 1;
constexpr std::uint8_t kJumpBit = 2;
constexpr std::uint8_t kKickBit = 3;

}  // namespace

bool Operation::GetIsFlash() const { return NetConvertBase::GetBit(BtnOperates, kFlashBit); }
bool Operation::GetIsSkip() const { return NetConvertBase::GetBit(BtnOperates, kJumpBit); }
bool Operation::GetIsPlay() const { return NetConvertBase::GetBit(BtnOperates, kKickBit); }

void Operation::SetIsFlash(bool value) { NetConvertBase::SetBit(BtnOperates, kFlashBit, value); }
void Operation::SetIsSkip(bool value) { NetConvertBase::SetBit(BtnOperates, kJumpBit, value); }
void Operation::SetIsPlay(bool value) { NetConvertBase::SetBit(BtnOperates, kKickBit, value); }

// The test is on the current PID, not on id: 0 stamped with 3 becomes 3, while 101 stays 101.
void Operation::SetPID(std::uint8_t id) {
  if (PID < kFirstComputerPid) PID = id;
}

std::string Operation::ToString() const { return fmt::format("{}:{}", Cmd, PID); }

// The span borrows from operations and must not outlive it or a reallocation.
std::span<const Operation> OperationList::Entries() const {
  return operations ? std::span<const Operation>(*operations) : std::span<const Operation>();
}

// Prints a fixed word for the operations, even when the vector is empty.
std::string OperationList::ToString() const {
  return fmt::format("frame:{} - opers:{}", frame, operations ? "Net.Share.Operation[]" : "");
}

}  // namespace Net::Share
