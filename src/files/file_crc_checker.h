#pragma once
// The component "File CRC Checker": a table of files and the digests they are expected to have.
// The table is empty when the component is installed; entries are added by whoever knows a file's
// expected digest, and Verify compares a file against its entry.
#include <array>
#include <cstddef>
#include <string_view>

#include "files/md5_checksum.h"

class FileCrcChecker {
public:
  static constexpr int kMaxEntries = 32;
  static constexpr size_t kMaxPathLength = 259;

  enum class Result { kUnknown, kMatch, kMismatch };

  FileCrcChecker() = default;
  virtual ~FileCrcChecker() = default;

  // Adds (or replaces) the expected digest of a path. False when the table is full, the path is
  // empty or too long, or the digest is not 32 hexadecimal digits.
  virtual bool AddEntry(std::string_view path, std::string_view digest);
  // Compares the file's digest with its entry; kUnknown when the path has no entry, kMismatch when
  // the file cannot be opened.
  virtual Result Verify(std::string_view path);
  // The number of entries whose file does not match.
  virtual int VerifyAll();
  int EntryCount() const { return count_; }
  void Clear() { count_ = 0; }

private:
  struct Entry {
    std::array<char, kMaxPathLength + 1> path{};
    std::array<char, CMD5Checksum::kDigestTextLength + 1> digest{};
  };
  int FindEntry(std::string_view path) const;
  static bool Matches(const Entry& entry);

  std::array<Entry, kMaxEntries> entries_{};
  int count_ = 0;
};
