#include "screens/text_filter.h"

#include <cstring>
#include <string>

#include "files/data_file_path.h"
#include "files/word_list.h"

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchesAt(const char* text, std::string_view word) {
  for (size_t i = 0; i < word.size(); ++i) {
    if (text[i] == '\0' || Lower(text[i]) != word[i]) return false;
  }
  return true;
}

// Masks every occurrence of word. A search from the start after each mask finds the same
// occurrences as going on after the masked part, since '*' never matches a letter of the word;
// going on also ends for a listed word that itself holds a '*'.
void MaskWord(char* text, std::string_view word) {
  if (word.empty()) return;
  for (char* p = text; *p != '\0';) {
    if (MatchesAt(p, word)) {
      std::memset(p, '*', word.size());
      p += word.size();
    } else {
      ++p;
    }
  }
}

}  // namespace

WordList& TextFilterWords() {
  static WordList words;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    const std::string path = DataFilePath("FilterWords");
    words.Load(path.c_str());
  }
  return words;
}

char* FilterText(char* text) {
  if (text == nullptr) return text;
  const WordList& words = TextFilterWords();
  for (size_t i = 0; i < words.Count(); ++i) MaskWord(text, words.Word(i));
  return text;
}
