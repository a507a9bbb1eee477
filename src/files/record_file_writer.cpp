/*
 * Holds the records of a container in memory and lays them out as one file image. The record count
 * is fixed at construction; SetRecord replaces a record's bytes, and Build and WriteTo encode the
 * current state afresh on each call.
 */
#include "files/record_file_writer.h"

#include "files/record_file.h"
#include "files/whole_file.h"
#include "shell/byte_order.h"
#include "shell/system_services.h"

RecordFileWriter::RecordFileWriter(int recordCount) : records_(recordCount > 0 ? recordCount : 0) {}

bool RecordFileWriter::SetRecord(int index, std::vector<uint8_t> bytes) {
  if (index < 0 || index >= RecordCount()) return false;
  records_[index] = std::move(bytes);
  return true;
}

const std::vector<uint8_t>& RecordFileWriter::Record(int index) const {
  // Static, so that the returned reference outlives the call.
  static const std::vector<uint8_t> kEmpty;
  if (index < 0 || index >= RecordCount()) return kEmpty;
  return records_[index];
}

std::vector<uint8_t> RecordFileWriter::Build() const {
  return EncodeRecordFile(records_);
}

bool RecordFileWriter::WriteTo(const std::string& path) const {
  if (WriteWholeFile(path, Build())) return true;
  Trace("RecordFileWriter - \"%s\" could not be written", path.c_str());
  return false;
}

std::vector<uint8_t> EncodeRecordFile(const std::vector<std::vector<uint8_t>>& records) {
  const size_t tableEnd = kRecordFileHeaderBytes + kRecordFileEntryBytes * records.size();
  std::vector<uint8_t> out(tableEnd, 0);
  PutInt32(out, 0, static_cast<int32_t>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].empty()) continue;
    const size_t entry = kRecordFileHeaderBytes + kRecordFileEntryBytes * i;
    // The offset is the image's size before the bytes go in. Records of 3, 0 and 5 bytes follow a
    // table ending at 32: the first gets (32, 3), the second keeps its zeros, the third gets (35,
    // 5), and the append position becomes 40.
    PutInt32(out, entry, static_cast<int32_t>(out.size()));
    PutInt32(out, entry + 4, static_cast<int32_t>(records[i].size()));
    out.insert(out.end(), records[i].begin(), records[i].end());
  }
  // The append position: behind the last record.
  PutInt32(out, 4, static_cast<int32_t>(out.size()));
  return out;
}
