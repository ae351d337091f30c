#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/reflect/Boxed.h"

namespace Net::Share {

/// One record of a packet body, outgoing or received: a remote call or raw bytes.
struct RPCModel {
  /// True for a remote call, false for raw bytes.
  bool kernel = false;
  std::uint8_t cmd = 0;
  /// Holds the payload. Copies of a model share it, so one record can be queued for many players.
  std::shared_ptr<const Bytes> buffer;
  std::int32_t index = 0;
  std::int32_t count = 0;
  std::string func;
  /// When it is not 0 the receiver finds the method by it and ignores `func`.
  std::uint16_t methodMask = 0;
  std::vector<Boxed> pars;
  /// The payload of this call is still to be made from `func`, `methodMask` and `pars`.
  bool serialize = false;
  /// The packet is closed after this record.
  bool bigData = false;

  RPCModel() = default;
  RPCModel(std::uint8_t cmd, Bytes buffer, bool kernel = false, bool serialize = false, std::uint16_t methodMask = 0);
  RPCModel(std::uint8_t cmd, std::string func, std::vector<Boxed> pars, bool kernel = true, bool serialize = true,
           std::uint16_t methodMask = 0);
  RPCModel(std::uint8_t cmd, std::uint16_t methodMask, std::vector<Boxed> pars);

  /// A view of one record of a received packet. `kernel` takes only a bool, or a method's name would convert to it.
  RPCModel(std::uint8_t cmd, std::same_as<bool> auto kernel, std::shared_ptr<const Bytes> buffer, std::int32_t index,
           std::int32_t size)
      : kernel(kernel), cmd(cmd), buffer(std::move(buffer)), index(index), count(size) {}

  /// The `count` bytes from `index`. Raises an error when they do not lie in `buffer`.
  [[nodiscard]] ByteView Payload() const;
  [[nodiscard]] Bytes Buffer() const { return CopyOf(Payload()); }
  void SetBuffer(Bytes payload);

  [[nodiscard]] std::string ToString() const;
};

/// A decoded remote call.
struct FuncData {
  std::string name;
  std::uint16_t mask = 0;
  std::vector<Boxed> pars;
  /// Decoding failed, and the other fields are not to be used.
  bool error = false;

  FuncData() = default;
  FuncData(std::string name, std::vector<Boxed> pars) : name(std::move(name)), pars(std::move(pars)) {}

  [[nodiscard]] const Boxed& operator[](int index) const;
  [[nodiscard]] std::string ToString() const;
};

void Describe(Reflect::TypeBuilder<RPCModel>& type);

}  // namespace Net::Share
