/*
 * Hands the bytes to WriteWholeFile and, when that reports failure, leaves a trace line naming the
 * path.
 */
#include "datagen/output_file.h"

#include "files/whole_file.h"
#include "shell/system_services.h"

namespace datagen {

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (WriteWholeFile(path, bytes)) return true;
  Trace("morvane-data: cannot write %s", path.c_str());
  return false;
}

}  // namespace datagen
