#pragma once
// A small reader of sectioned key/value text:
//   [Section]
//   Key = "quoted value"
//   Key bare_value rest-of-line-ignored
//   // comment line
// Sections are parsed one after another; keys and section names are compared case-sensitively.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class IniReader {
public:
  static constexpr int kMaxEntries = 64;
  static constexpr size_t kMaxKeyLength = 63;
  static constexpr size_t kMaxValueLength = 127;

  // Reads the whole file; false when it cannot be read. The cursor starts at its beginning.
  bool Load(std::string_view path);
  // Uses text already in memory (the same parse as a loaded file).
  void LoadText(std::string_view text);
  // Parses sections until one named exactly name; false when the text ends first.
  bool SelectSection(std::string_view name);
  // Drops the current entries and parses the next section; false when no further "[" exists.
  bool NextSection();
  // The value of the first entry of the current section whose key equals key, or null.
  const char* Get(std::string_view key) const;

  std::string_view SectionName() const { return sectionName_; }
  int EntryCount() const { return entryCount_; }
  // Walks the current section's entries in file order.
  void RewindEntries() { iteration_ = 0; }
  bool NextEntry(std::string_view& key, std::string_view& value);

private:
  struct Entry {
    std::array<char, kMaxKeyLength + 1> key{};
    std::array<char, kMaxValueLength + 1> value{};
  };

  bool AtEnd() const { return cursor_ >= text_.size(); }
  void SkipSeparators();
  void SkipLine();
  std::string_view TakeToken();
  std::string_view TakeValue(bool onNextLine);
  void AddEntry(std::string_view key, std::string_view value);

  std::string text_;
  size_t cursor_ = 0;
  std::string sectionName_;
  std::array<Entry, kMaxEntries> entries_{};
  int entryCount_ = 0;
  int iteration_ = 0;
  bool overflowTraced_ = false;
};
