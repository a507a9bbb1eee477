// Hostile bytes as the Types file: the loader stays inside its 2048 records, ends every name
// inside its field and builds light maps only inside their grid.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "world/object_type_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("types");
  setup.NextRun();
  WriteFuzzInput("File01", data, size);
  ObjectTypeManager types;
  types.Load("File01");
  for (int32_t t = 0; t < ObjectTypeManager::kTypeCount; ++t) {
    const ObjectType* type = types.GetType(t);
    if (strnlen(type->name.data(), type->name.size()) == type->name.size()) abort();
    if (type->lightMap) {
      for (int32_t cell : type->lightMap->cells) {
        if (cell < 0 || cell > 63) abort();
      }
    }
  }
  return 0;
}
