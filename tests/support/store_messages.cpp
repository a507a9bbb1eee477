/*
 * Flattens store data into argument lists and hands them to wire::WriteMessage under the matching
 * message type.
 */
#include "support/store_messages.h"

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"

void WriteStoreCatalogue(PacketStream& link, uint8_t enabled, const std::vector<CatalogueProduct>& products) {
  std::vector<wire::Arg> values = {enabled};
  for (const CatalogueProduct& p : products) {
    // The order here is the wire order, which differs from the order of the struct's members: kind
    // goes second although it is declared near the end.
    values.insert(values.end(),
                  {wire::Arg(p.id), wire::Arg(p.kind), wire::Arg(p.name), wire::Arg(p.description), wire::Arg(p.price),
                   wire::Arg(p.maximum), wire::Arg(p.usable), wire::Arg(p.category), wire::Arg(p.owned),
                   wire::Arg(p.seconds), wire::Arg(p.value6), wire::Arg(p.recurringAllowed), wire::Arg(p.icon)});
    // A count leads each id list, so a bundle of 7 and 9 adds 2, 7, 9 and an empty one adds a
    // single 0.
    values.emplace_back(static_cast<int32_t>(p.bundle.size()));
    for (int32_t id : p.bundle) values.emplace_back(id);
    values.emplace_back(static_cast<int32_t>(p.required.size()));
    for (int32_t id : p.required) values.emplace_back(id);
  }
  // This 0 stands where the next record's id would, so a product left at its default id of 0 would
  // read as the end.
  values.emplace_back(0);
  wire::WriteMessage(link, kMsgStoreCatalogue, values);
}

void WritePurchaseResult(PacketStream& link, uint8_t kind, int32_t balance, int32_t product, int32_t owned,
                         int32_t recurring, int32_t seconds) {
  if (product == 0) {
    wire::WriteMessage(link, kMsgPurchaseResult, {kind, balance, product});
  } else {
    wire::WriteMessage(link, kMsgPurchaseResult, {kind, balance, product, owned, recurring, seconds});
  }
}

void WriteTokenBalance(PacketStream& link, uint8_t kind, int32_t balance) {
  wire::WriteMessage(link, kMsgTokenBalance, {kind, balance});
}
