#pragma once
// The component "Object Type Manager": the table of the 2048 object types, read once from the
// Types file and read-only afterwards. The client installs it with Install(); a program of its own
// (the local server, a tool) calls Load() with the path of any Types file.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "world/object_type.h"

class KeyedRecord;

class ObjectTypeManager {
public:
  static constexpr int32_t kTypeCount = 2048;

  ObjectTypeManager();
  virtual ~ObjectTypeManager();
  ObjectTypeManager(const ObjectTypeManager&) = delete;
  ObjectTypeManager& operator=(const ObjectTypeManager&) = delete;

  // Loads the data set's "Types" file.
  bool Install();
  // Reads exactly 2048 records after a 4-byte prefix. Every record is cleared first, so a file
  // that ends early leaves the rest of the table zero; returns false (and traces) when the file
  // cannot be opened or ends before the last record.
  bool Load(std::string_view path);

  // None outside 0..2047.
  const ObjectType* GetType(int32_t type) const;
  // A type of the table whose stacks carry a quantity; a type the table does not hold (outside
  // 0..2047) never stacks, whatever its number.
  bool IsStackable(int32_t type) const;
  // The same, writable: for a program that builds its table by hand (the server's tests).
  ObjectType* MutableType(int32_t type);

private:
  void ClearTable();
  static void ReadType(KeyedRecord& record, ObjectType& type);

  std::unique_ptr<std::array<ObjectType, kTypeCount>> types_;
};
