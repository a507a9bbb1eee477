#include "files/ini_reader.h"

#include <cstring>

#include "files/regular_file.h"
#include "shell/system_services.h"

namespace {

bool IsSeparator(char c) {
  return c == '\n' || c == '\r' || c == '\t' || c == ' ' || c == '=';
}

bool IsControlByte(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// Whether any of the characters in text[from, to) ends a line.
bool HasLineEnd(const std::string& text, size_t from, size_t to) {
  for (size_t i = from; i < to && i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') return true;
  }
  return false;
}

}  // namespace

bool IniReader::Load(std::string_view path) {
  const std::string name(path);
  std::string text;
  report_ = LoadReport{};
  const OpenOutcome outcome = ReadFileStart(name, kMaxFileSize, text, report_.cut);
  report_.present = outcome != OpenOutcome::kMissing;
  if (outcome != OpenOutcome::kOpened) {
    if (report_.present) Trace("IniReader - %s cannot be read", name.c_str());
    LoadText({});
    return false;
  }
  report_.read = true;
  if (report_.cut) Trace("IniReader - %s is larger than %zu bytes: the rest is not read", name.c_str(), kMaxFileSize);
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      c = ' ';
      ++report_.zeroBytes;
    } else if (IsControlByte(byte)) {
      ++report_.controlBytes;
    }
  }
  if (report_.zeroBytes > 0)
    Trace("IniReader - %s holds %zu zero bytes, read as spaces", name.c_str(), report_.zeroBytes);
  if (report_.controlBytes > 0) {
    Trace("IniReader - %s holds %zu bytes that are not text", name.c_str(), report_.controlBytes);
  }
  LoadText(text);
  return true;
}

void IniReader::LoadText(std::string_view text) {
  // The text ends at its first zero byte, as a zero-terminated text would.
  text_.assign(text.substr(0, text.find('\0')));
  cursor_ = 0;
  sectionName_.clear();
  entryCount_ = 0;
  iteration_ = 0;
  dropped_ = 0;
}

bool IniReader::SelectSection(std::string_view name) {
  while (NextSection()) {
    if (sectionName_ == name) return true;
  }
  return false;
}

void IniReader::SkipSeparators() {
  while (!AtEnd() && IsSeparator(text_[cursor_])) ++cursor_;
}

void IniReader::SkipLine() {
  while (!AtEnd() && text_[cursor_] != '\n' && text_[cursor_] != '\r') ++cursor_;
}

std::string_view IniReader::TakeToken() {
  size_t start = cursor_;
  while (!AtEnd() && !IsSeparator(text_[cursor_])) ++cursor_;
  std::string_view token(text_.data() + start, cursor_ - start);
  if (!AtEnd()) ++cursor_;  // the character that cut the token
  return token;
}

std::string_view IniReader::TakeValue(bool onNextLine) {
  // A key alone on its line before a section header has no value: the header stays a header. On
  // the key's own line a "[" is just the first character of a bare value.
  if (AtEnd() || (onNextLine && text_[cursor_] == '[')) return {};
  if (text_[cursor_] != '"') {
    size_t start = cursor_;
    while (!AtEnd() && !IsSeparator(text_[cursor_])) ++cursor_;
    std::string_view value(text_.data() + start, cursor_ - start);
    SkipLine();  // a bare value ends its line
    return value;
  }
  size_t start = ++cursor_;
  size_t close = text_.find('"', start);
  if (close == std::string::npos) close = text_.size();
  cursor_ = close < text_.size() ? close + 1 : close;
  return std::string_view(text_.data() + start, close - start);
}

void IniReader::AddEntry(std::string_view key, std::string_view value) {
  // Entries that do not fit the fixed table are dropped whole, never cut: a cut key could match a
  // different key and a cut number would read as a different number.
  if (key.size() > kMaxKeyLength || value.size() > kMaxValueLength) {
    ++dropped_;
    if (!lengthTraced_) Trace("IniReader - an entry of [%s] is too long, ignored", sectionName_.c_str());
    lengthTraced_ = true;
    return;
  }
  if (entryCount_ >= kMaxEntries) {
    ++dropped_;
    if (!overflowTraced_)
      Trace("IniReader - more than %d entries in [%s], the rest ignored", kMaxEntries, sectionName_.c_str());
    overflowTraced_ = true;
    return;
  }
  Entry& entry = entries_[entryCount_++];
  entry.key.fill(0);
  entry.value.fill(0);
  key.copy(entry.key.data(), key.size());
  value.copy(entry.value.data(), value.size());
}

bool IniReader::NextSection() {
  entryCount_ = 0;
  overflowTraced_ = false;
  lengthTraced_ = false;
  iteration_ = 0;
  size_t open = text_.find('[', cursor_);
  if (open == std::string::npos) {
    cursor_ = text_.size();
    return false;
  }
  size_t close = text_.find(']', open + 1);
  if (close == std::string::npos) close = text_.size();
  sectionName_.assign(text_, open + 1, close - open - 1);
  cursor_ = close < text_.size() ? close + 1 : close;

  for (;;) {
    SkipSeparators();
    if (AtEnd() || text_[cursor_] == '[') break;
    if (text_.compare(cursor_, 2, "//") == 0) {
      SkipLine();
      continue;
    }
    std::string_view key = TakeToken();
    size_t keyEnd = static_cast<size_t>(key.data() - text_.data()) + key.size();
    SkipSeparators();
    // Only the separators just skipped are searched: a search to the end of the text for every key
    // would make a file without line breaks take quadratic time.
    bool onNextLine = HasLineEnd(text_, keyEnd, cursor_);
    std::string_view value = TakeValue(onNextLine);
    AddEntry(key, value);
  }
  return true;
}

const char* IniReader::Get(std::string_view key) const {
  for (int i = 0; i < entryCount_; ++i) {
    if (key == entries_[i].key.data()) return entries_[i].value.data();
  }
  return nullptr;
}

bool IniReader::NextEntry(std::string_view& key, std::string_view& value) {
  if (iteration_ >= entryCount_) return false;
  const Entry& entry = entries_[iteration_++];
  key = entry.key.data();
  value = entry.value.data();
  return true;
}
