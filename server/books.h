#pragma once
// The books lying in the world, from the data set's book and page directives: using one sends its
// title and then its pages, as many as a book holds. The server remembers who has a book open
// until the client closes it.
#include <cstdint>
#include <unordered_map>

#include "server/world_data.h"

class PacketStream;

namespace server {

class Library {
public:
  static constexpr size_t kMaxPages = 12;
  static constexpr size_t kTitleCharacters = 63;
  static constexpr size_t kPageCharacters = 255;

  explicit Library(const WorldData& data);

  // The book of the placed object's id, or null.
  const BookText* BookOf(uint32_t objectId) const;
  // Opens the book for the reader: its title and its pages.
  void Open(PacketStream& link, uint32_t reader, uint32_t objectId);
  // The reader's client closed its book; false when it had none open.
  bool Close(uint32_t reader);
  // The book the reader has open (its object id), or 0.
  uint32_t Reading(uint32_t reader) const;

private:
  const WorldData& data_;
  std::unordered_map<uint32_t, size_t> bookOfObject_;  // object id -> index into the books
  std::unordered_map<uint32_t, uint32_t> reading_;     // reader -> object id
};

}  // namespace server
