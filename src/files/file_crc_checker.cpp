/*
 * Keeps a fixed table of paths with their expected digests and hashes files on demand to compare
 * them. AddEntry checks and stores a pair, FindEntry turns a path into an index, and Verify and
 * VerifyAll both go through Matches, which has the file hashed anew. Only the first count_
 * elements of entries_ are live.
 */
#include "files/file_crc_checker.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsDigestText(std::string_view digest) {
  return digest.size() == CMD5Checksum::kDigestTextLength &&
         std::all_of(digest.begin(), digest.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

int FileCrcChecker::FindEntry(std::string_view path) const {
  for (int i = 0; i < count_; ++i) {
    if (path == entries_[i].path.data()) return i;
  }
  return -1;
}

bool FileCrcChecker::AddEntry(std::string_view path, std::string_view digest) {
  if (path.empty() || path.size() > kMaxPathLength || !IsDigestText(digest)) return false;
  // FindEntry reads a stored path only up to its first zero byte, so a path holding one could
  // never be found again.
  if (path.find('\0') != std::string_view::npos) return false;
  int index = FindEntry(path);
  if (index < 0) {
    if (count_ >= kMaxEntries) return false;
    index = count_++;
  }
  Entry& entry = entries_[index];
  // Clear only resets count_, so a reused slot may hold a longer path; the fill removes it and
  // supplies the terminator.
  entry.path.fill(0);
  path.copy(entry.path.data(), path.size());
  // Digest texts are compared in lower case, the form DigestFile returns.
  std::transform(digest.begin(), digest.end(), entry.digest.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  entry.digest[CMD5Checksum::kDigestTextLength] = '\0';
  return true;
}

bool FileCrcChecker::Matches(const Entry& entry) {
  // A file that cannot be opened never matches, not even an entry that expects empty contents.
  std::string digest;
  return DigestFile(entry.path.data(), digest) && digest == entry.digest.data();
}

FileCrcChecker::Result FileCrcChecker::Verify(std::string_view path) {
  int index = FindEntry(path);
  if (index < 0) return Result::kUnknown;
  return Matches(entries_[index]) ? Result::kMatch : Result::kMismatch;
}

int FileCrcChecker::VerifyAll() {
  int mismatches = 0;
  for (int i = 0; i < count_; ++i) {
    if (!Matches(entries_[i])) ++mismatches;
  }
  return mismatches;
}
