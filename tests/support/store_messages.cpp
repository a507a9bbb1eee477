#include "support/store_messages.h"

#include "net/packet_stream.h"
#include "net/wire_constants.h"

namespace {

void Int(PacketStream& link, int32_t value) {
  link.WriteInt(static_cast<uint32_t>(value));
}

void IdList(PacketStream& link, const std::vector<int32_t>& ids) {
  Int(link, static_cast<int32_t>(ids.size()));
  for (int32_t id : ids) Int(link, id);
}

}  // namespace

void WriteProductRecord(PacketStream& link, const ProductSpec& product) {
  Int(link, product.id);
  link.WriteByte(product.kind);
  link.WriteString(product.name);
  link.WriteString(product.description);
  Int(link, product.price);
  Int(link, product.maximum);
  link.WriteByte(product.usable);
  Int(link, product.category);
  Int(link, product.owned);
  Int(link, product.seconds);
  Int(link, product.value6);
  link.WriteByte(product.recurringAllowed);
  Int(link, product.icon);
  IdList(link, product.bundle);
  IdList(link, product.required);
}

void WriteStoreCatalogue(PacketStream& link, uint8_t enabled, const std::vector<ProductSpec>& products) {
  link.WriteType(kMsgStoreCatalogue);
  link.WriteByte(enabled);
  for (const ProductSpec& product : products) WriteProductRecord(link, product);
  Int(link, 0);
}

void WritePurchaseResult(PacketStream& link, uint8_t kind, int32_t balance, int32_t product, int32_t owned,
                         int32_t recurring, int32_t seconds) {
  link.WriteType(kMsgPurchaseResult);
  link.WriteByte(kind);
  Int(link, balance);
  Int(link, product);
  if (product == 0) return;
  Int(link, owned);
  Int(link, recurring);
  Int(link, seconds);
}

void WriteTokenBalance(PacketStream& link, uint8_t kind, int32_t balance) {
  link.WriteType(kMsgTokenBalance);
  link.WriteByte(kind);
  Int(link, balance);
}
