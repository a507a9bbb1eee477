// Hostile bytes as a file the digest checker verifies, and as the expected digests and paths it is
// given: digests of files of any size (blocks, short reads, the 32768-byte boundary) agree with the
// digest of the same bytes, and the checker's fixed table keeps every path and digest in bounds.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "files/file_crc_checker.h"
#include "files/md5_checksum.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("digest");
  setup.NextRun();
  WriteFuzzInput("File02", data, size);
  const std::string ofBytes = DigestBytes(data, size);
  const std::string ofFile = DigestFile("File02");
  if (ofBytes != ofFile || ofFile.size() != 32) abort();

  FileCrcChecker checker;
  // The input's first bytes as a path and a digest text, then the true digest.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checker.AddEntry(text.substr(0, 300), text.substr(0, 32));
  checker.AddEntry("File02", text.substr(size > 32 ? size - 32 : 0));
  if (!checker.AddEntry("File02", ofFile)) abort();
  if (checker.Verify("File02") != FileCrcChecker::Result::kMatch) abort();
  for (int i = 0; i < FileCrcChecker::kMaxEntries + 2; ++i) checker.AddEntry("f" + std::to_string(i), ofFile);
  if (checker.EntryCount() > FileCrcChecker::kMaxEntries) abort();
  checker.VerifyAll();
  return 0;
}
