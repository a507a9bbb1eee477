#pragma once
// A large table that starts all zero, taken from calloc: the allocator hands out fresh pages the
// system has already zeroed without writing them again, so a table the loader then fills is
// written once, not cleared first and then written (a third of an install was that clearing).
#include <cstdlib>
#include <memory>
#include <type_traits>

struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};

template <typename T>
using ZeroedBlock = std::unique_ptr<T, FreeBlock>;

// T must be a plain table (bytes, integers, arrays and structs of them), valid when all zero. A
// failed allocation ends the program as a failed new does without exceptions.
template <typename T>
ZeroedBlock<T> MakeZeroedBlock() {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                "only plain tables start as zero bytes");
  void* block = std::calloc(1, sizeof(T));
  if (block == nullptr) std::abort();
  return ZeroedBlock<T>(static_cast<T*>(block));
}
