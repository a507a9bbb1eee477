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

  // Settings files are a few hundred bytes; only this much of a larger file is read.
  static constexpr size_t kMaxFileSize = 1 << 20;

  // What a Load found beyond plain text, so that a caller can keep a damaged file instead of
  // replacing it with what little it could read.
  struct LoadReport {
    bool present = false;     // something is at the path
    bool read = false;        // and its text was read
    bool cut = false;         // only its first kMaxFileSize bytes were read
    size_t zeroBytes = 0;     // zero bytes, read as spaces
    size_t controlBytes = 0;  // other bytes no text file holds (kept, but a sign of damage)
    bool Damaged() const { return present && (!read || cut || zeroBytes > 0 || controlBytes > 0); }
  };

  // Reads the file (at most kMaxFileSize bytes); false when it cannot be read. The cursor starts at
  // its beginning. Zero bytes read as spaces, so a damaged comment hides nothing after it.
  bool Load(std::string_view path);
  const LoadReport& LastLoad() const { return report_; }
  // Uses text already in memory (the same parse as a loaded file; it ends at its first zero byte).
  void LoadText(std::string_view text);
  // Entries dropped since the text was loaded because they exceed the fixed limits.
  int DroppedEntries() const { return dropped_; }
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
  bool lengthTraced_ = false;
  int dropped_ = 0;
  LoadReport report_;
};
