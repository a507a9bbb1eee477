/*
 * Writes a count and then that many records to a new file, stopping at the first write that fails.
 */
#include "support/keyed_table.h"

#include <cstdint>

#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/keyed_record.h"

bool WriteKeyedTable(const std::string& path, int count, const std::function<void(int, KeyedRecord&)>& fill) {
  FileStream stream;
  if (!stream.Open(path, kFileModeCreate)) return false;
  const int32_t prefix = count;
  bool ok = stream.Write(&prefix, sizeof prefix) == sizeof prefix;
  KeyedRecord record;
  for (int n = 0; n < count && ok; ++n) {
    // One record object serves all rounds, so the previous round's fields must go first.
    record.Clear();
    fill(n, record);
    ok = record.WriteKeyedRecord(stream);
  }
  return ok;
}
