/*
 * Maps placed objects to books once at construction, then serves lookups from that index. Opening
 * a book streams its texts to the client and records the reader; closing drops the record.
 */
#include "server/books.h"

#include <algorithm>
#include <string_view>

#include "net/wire_constants.h"
#include "server/messages.h"
#include "server/world.h"

namespace server {
namespace {

constexpr uint8_t kBookTitle = 0;
constexpr uint8_t kBookPage = 1;

std::string_view Bounded(const std::string& text, size_t limit) {
  return std::string_view(text).substr(0, std::min(text.size(), limit));
}

}  // namespace

Library::Library(const WorldData& data) : data_(data) {
  const std::vector<BookText>& books = data_.Books();
  // When two books name the same object, the later one wins, because the assignment overwrites the
  // earlier index.
  for (size_t i = 0; i < books.size(); ++i) bookOfObject_[kFirstObjectId + static_cast<uint32_t>(books[i].object)] = i;
}

const BookText* Library::BookOf(uint32_t objectId) const {
  auto found = bookOfObject_.find(objectId);
  return found != bookOfObject_.end() ? &data_.Books()[found->second] : nullptr;
}

void Library::Open(PacketStream& link, uint32_t reader, uint32_t objectId) {
  const BookText* book = BookOf(objectId);
  if (book == nullptr) return;
  SendMessage(link, kMsgBookText, {kBookTitle, Bounded(book->title, kTitleCharacters)});
  const size_t pages = std::min(book->pages.size(), kMaxPages);
  // Pages past the twelfth are not sent.
  for (size_t i = 0; i < pages; ++i)
    SendMessage(link, kMsgBookText, {kBookPage, Bounded(book->pages[i], kPageCharacters)});
  // One entry per reader: a newly opened book replaces the last, while an unknown object returns
  // earlier and leaves it alone.
  reading_[reader] = objectId;
}

bool Library::Close(uint32_t reader) {
  return reading_.erase(reader) != 0;
}

uint32_t Library::Reading(uint32_t reader) const {
  auto found = reading_.find(reader);
  return found != reading_.end() ? found->second : 0;
}

}  // namespace server
