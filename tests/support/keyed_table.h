#pragma once
// Writes small hand-made table files in the keyed record format the world's loaders read.
#include <functional>
#include <string>

class KeyedRecord;

// A table file: a 4-byte prefix (the count), then count records, each filled by fill (an empty
// one when fill adds nothing). The file is created or replaced; false on failure.
bool WriteKeyedTable(const std::string& path, int count, const std::function<void(int, KeyedRecord&)>& fill);
