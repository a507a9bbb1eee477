#pragma once
// The word list of the chat text filter, a text file of the client's own data ("FilterWords"):
// one lower-case word or phrase per line, a line feed (or carriage return and line feed) after
// each, "#" starting a comment line. A damaged file never harms the client: an over-long line, a
// line with bytes outside space to tilde and lines beyond the list's room are skipped with a
// trace line, and upper-case letters are taken as lower case.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class WordList {
public:
  static constexpr size_t kMaxWords = 64;
  static constexpr size_t kMaxWordLength = 31;
  // Bigger files are read only this far.
  static constexpr size_t kMaxFileBytes = 16384;

  // False (and the list empty) when the file cannot be read.
  bool Load(const char* path);
  // The same from text already in memory.
  void Parse(std::string_view text);
  void Clear() { count_ = 0; }

  size_t Count() const { return count_; }
  std::string_view Word(size_t index) const;

private:
  // False when the line was refused (traced).
  bool AddLine(std::string_view line, int32_t lineNumber);

  std::array<std::array<char, kMaxWordLength + 1>, kMaxWords> words_{};
  std::array<uint8_t, kMaxWords> lengths_{};
  size_t count_ = 0;
};
