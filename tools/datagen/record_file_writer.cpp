/*
 * Collects numbered records in memory and lays them out as one file: the record count and total
 * size, a table of offset and length pairs, then the record bytes. Records go in through SetRecord
 * before Build or WriteTo is called. All numbers are stored low byte first.
 */
#include "datagen/record_file_writer.h"

#include <cstdio>

#include "shell/system_services.h"

RecordFileWriter::RecordFileWriter(int recordCount) : records_(recordCount > 0 ? recordCount : 0) {}

bool RecordFileWriter::SetRecord(int index, std::vector<uint8_t> bytes) {
  if (index < 0 || index >= RecordCount()) return false;
  records_[index] = std::move(bytes);
  return true;
}

const std::vector<uint8_t>& RecordFileWriter::Record(int index) const {
  // Static, so the reference returned for a bad index outlives the call.
  static const std::vector<uint8_t> kEmpty;
  if (index < 0 || index >= RecordCount()) return kEmpty;
  return records_[index];
}

std::vector<uint8_t> RecordFileWriter::Build() const {
  // With 3 records the table ends at 8 + 24 = 32, which is where the first non-empty record
  // starts.
  const size_t tableEnd = 8 + 8 * records_.size();
  std::vector<uint8_t> out(tableEnd, 0);
  PutInt32(out, 0, RecordCount());
  for (size_t i = 0; i < records_.size(); ++i) {
    // An empty record keeps offset 0 and length 0 in the table.
    if (records_[i].empty()) continue;
    // The current size is the record's offset only until its bytes are appended, so this comes
    // first.
    PutInt32(out, 8 + 8 * i, static_cast<int32_t>(out.size()));
    PutInt32(out, 12 + 8 * i, static_cast<int32_t>(records_[i].size()));
    out.insert(out.end(), records_[i].begin(), records_[i].end());
  }
  PutInt32(out, 4, static_cast<int32_t>(out.size()));
  return out;
}

bool RecordFileWriter::WriteTo(const std::string& path) const {
  return WriteBinaryFile(path, Build());
}

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    Trace("morvane-data: cannot create %s\n", path.c_str());
    return false;
  }
  const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Buffered bytes may reach the disc only on closing, so a failed close counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  if (written != bytes.size() || !closed) {
    Trace("morvane-data: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

void AppendInt32(std::vector<uint8_t>& out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutInt32(std::vector<uint8_t>& out, size_t offset, int32_t value) {
  // Writing past the end grows the buffer, with zeros in any gap.
  if (offset + 4 > out.size()) out.resize(offset + 4, 0);
  const uint32_t v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) out[offset + k] = static_cast<uint8_t>(v >> (8 * k));
}
