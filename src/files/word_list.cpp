/*
 * Turns a text file into a fixed table of lower-case words. Load fetches the text, Parse cuts it
 * into lines, and AddLine checks each candidate before storing it. Only count_ says which entries
 * are valid, so clearing the list leaves old characters in place.
 */
#include "files/word_list.h"

#include <string>

#include "files/regular_file.h"
#include "shell/system_services.h"

namespace {

bool Printable(char c) {
  // As unsigned values, bytes from 128 up lie above the tilde and are refused.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= ' ' && byte <= '~';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool WordList::Load(const char* path) {
  Clear();
  std::string text;
  bool cut = false;
  if (path == nullptr || ReadFileStart(path, kMaxFileBytes, text, cut) != OpenOutcome::kOpened) {
    Trace("Filter word list \"%.96s\" could not be read", path != nullptr ? path : "");
    return false;
  }
  if (cut) Trace("Filter word list is longer than %zu bytes; the rest is ignored", kMaxFileBytes);
  Parse(text);
  return true;
}

void WordList::Parse(std::string_view text) {
  Clear();
  int32_t lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final line feed, end is npos and end + 1 would wrap to 0, repeating the same text
    // forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Skipped lines count too, so traces give the line's place in the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A blank line (spaces only) would mask every space of a text.
    if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#') continue;
    AddLine(line, lineNumber);
  }
}

bool WordList::AddLine(std::string_view line, int32_t lineNumber) {
  if (count_ >= kMaxWords) {
    Trace("Filter word list line %d: the list holds %zu words; the rest is ignored", lineNumber, kMaxWords);
    return false;
  }
  if (line.size() > kMaxWordLength) {
    Trace("Filter word list line %d: longer than %zu characters, skipped", lineNumber, kMaxWordLength);
    return false;
  }
  for (char c : line) {
    if (!Printable(c)) {
      Trace("Filter word list line %d: not plain text, skipped", lineNumber);
      return false;
    }
  }
  // All checks are done by now, so a refused line leaves no partial word. The longest, 31
  // characters, fills its 32-byte slot with the zero.
  auto& word = words_[count_];
  for (size_t i = 0; i < line.size(); ++i) word[i] = Lower(line[i]);
  word[line.size()] = '\0';
  lengths_[count_] = static_cast<uint8_t>(line.size());
  ++count_;
  return true;
}

std::string_view WordList::Word(size_t index) const {
  if (index >= count_) return {};
  // The view points into the list, so a later Parse can change the characters under it.
  return std::string_view(words_[index].data(), lengths_[index]);
}
