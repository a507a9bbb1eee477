#pragma once
// Builds a record container file (the layout RecordFile reads): the header (record count, append
// position), a table of (offset, size) pairs, then the records' bytes in index order. Empty records
// have offset and size 0.
#include <cstdint>
#include <string>
#include <vector>

class RecordFileWriter {
public:
  explicit RecordFileWriter(int recordCount);

  int RecordCount() const { return static_cast<int>(records_.size()); }
  // False when index is outside 0..count-1. An empty byte vector makes the record empty.
  bool SetRecord(int index, std::vector<uint8_t> bytes);
  const std::vector<uint8_t>& Record(int index) const;

  // The whole file image, little-endian.
  std::vector<uint8_t> Build() const;
  // Writes the image to path (beside it first, then renamed into place); false with a trace line
  // on failure.
  bool WriteTo(const std::string& path) const;

private:
  std::vector<std::vector<uint8_t>> records_;
};

// The image of a container holding records[i] as record i (an empty vector is an empty record).
std::vector<uint8_t> EncodeRecordFile(const std::vector<std::vector<uint8_t>>& records);
