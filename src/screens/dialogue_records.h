#pragma once
// What the server has told of the conversation with a non-player character and of the book being
// read, kept until their windows show it: the speaker, the text blocks and the four answer
// options; the book's title and its pages (at most 12). Every text is bounded as it is stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ConversationRecord {
  static constexpr size_t kOptions = 4;
  static constexpr size_t kNameCharacters = 31;
  static constexpr size_t kOptionCharacters = 127;
  // The running text keeps its newest part when it grows past this.
  static constexpr size_t kTextCharacters = 8192;

  bool open = false;
  bool continueMode = false;
  std::string speaker;
  std::string text;
  std::array<std::string, kOptions> options;

  void Open(std::string_view name);
  void Close();
  // A block "@FD<speaker>@18:\n<text>\n\n".
  void AddBlock(std::string_view block);
  // True when the index was 0..3 and the option took the text.
  bool SetOption(int32_t index, std::string_view option);
  bool AllOptionsEmpty() const;
};

struct BookRecord {
  static constexpr size_t kMaxPages = 12;
  static constexpr size_t kTitleCharacters = 63;
  static constexpr size_t kPageCharacters = 2048;

  bool open = false;
  std::string title;
  std::array<std::string, kMaxPages> pages;
  size_t pageCount = 0;

  void Open(std::string_view bookTitle);
  void Close();
  // False when the book already has 12 pages (the page is dropped).
  bool AddPage(std::string_view page);
};

extern ConversationRecord gConversation;
extern BookRecord gBook;
