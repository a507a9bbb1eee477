#pragma once
// Buffers whose size comes from a file: a damaged or hostile file can ask for more memory than the
// machine has, and the client must then refuse that file with a trace line, never end on an
// uncaught allocation failure.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// A buffer of size bytes (not cleared), or null when the memory cannot be had.
inline std::unique_ptr<uint8_t[]> TryAllocateBytes(size_t size) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}
