#pragma once
// The store's server messages as a scripted server writes them, through the wire layout table:
// the product catalogue (40), the purchase result (41) and the token balance (46).
#include <cstdint>
#include <string>
#include <vector>

class PacketStream;

struct CatalogueProduct {
  int32_t id = 0;
  std::string name;
  int32_t price = 0;
  int32_t category = 6;
  int32_t owned = 0;
  int32_t seconds = 0;  // to expiry; 0 for none
  int32_t maximum = 1;
  uint8_t usable = 0;
  uint8_t recurringAllowed = 0;
  int32_t icon = 0;
  std::string description;
  std::vector<int32_t> bundle;
  std::vector<int32_t> required;
  uint8_t kind = 0;
  int32_t value6 = 0;
};

// The whole message: the enabled byte, the records, the id 0.
void WriteStoreCatalogue(PacketStream& link, uint8_t enabled, const std::vector<CatalogueProduct>& products);
// The product's three ints follow only when the product is not 0.
void WritePurchaseResult(PacketStream& link, uint8_t kind, int32_t balance, int32_t product, int32_t owned = 0,
                         int32_t recurring = 0, int32_t seconds = 0);
void WriteTokenBalance(PacketStream& link, uint8_t kind, int32_t balance);
