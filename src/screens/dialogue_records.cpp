/*
 * Keeps the shared conversation and book records filled in for the windows that read them. Open
 * runs Close first, so no option or page of an earlier dialogue is left over.
 */
#include "screens/dialogue_records.h"

ConversationRecord gConversation;
BookRecord gBook;

namespace {

std::string Bounded(std::string_view text, size_t limit) {
  return std::string(text.substr(0, limit));
}

}  // namespace

void ConversationRecord::Open(std::string_view name) {
  Close();
  open = true;
  speaker = Bounded(name, kNameCharacters);
}

void ConversationRecord::Close() {
  open = false;
  continueMode = false;
  speaker.clear();
  text.clear();
  for (std::string& option : options) option.clear();
}

void ConversationRecord::AddBlock(std::string_view block) {
  text += "@FD";
  text += speaker;
  text += "@18:\n";
  text += Bounded(block, kTextCharacters);
  text += "\n\n";
  // The cut comes after the append and takes the front: at 8200 characters the oldest 8 go.
  if (text.size() > kTextCharacters) text.erase(0, text.size() - kTextCharacters);
}

bool ConversationRecord::SetOption(int32_t index, std::string_view option) {
  if (index < 0 || static_cast<size_t>(index) >= kOptions) return false;
  options[static_cast<size_t>(index)] = Bounded(option, kOptionCharacters);
  // An accepted option ends continue mode; a refused index leaves the mode alone.
  continueMode = false;
  return true;
}

bool ConversationRecord::AllOptionsEmpty() const {
  for (const std::string& option : options)
    if (!option.empty()) return false;
  return true;
}

void BookRecord::Open(std::string_view bookTitle) {
  Close();
  open = true;
  title = Bounded(bookTitle, kTitleCharacters);
}

void BookRecord::Close() {
  open = false;
  title.clear();
  // Pages from pageCount on are already empty, so the count may be reset only after this loop.
  for (size_t i = 0; i < pageCount; ++i) pages[i].clear();
  pageCount = 0;
}

bool BookRecord::AddPage(std::string_view page) {
  if (pageCount >= kMaxPages) return false;
  pages[pageCount++] = Bounded(page, kPageCharacters);
  return true;
}
