// Memory for the large arrays of a load. Where the system can back a large
// block with huge pages it does: on a large file the first touch of each
// small page costs more than reading and parsing what goes into it.
#pragma once

#include <cstddef>
#include <new>
#include <string>

namespace plat {

// Throws std::bad_alloc when the memory cannot be had, as operator new does.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes) noexcept;

// Asks for huge pages under a block the heap gave (for a container whose
// type is fixed), before it is first written; the whole 2 MB stretches
// within it only. Nothing where the system has no such request.
void AdviseLarge(void* p, std::size_t bytes) noexcept;

template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLarge(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

// The bytes of a whole file.
using Bytes = std::basic_string<char, std::char_traits<char>, LargeAllocator<char>>;

}  // namespace plat
