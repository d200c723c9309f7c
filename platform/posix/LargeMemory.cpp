// Large blocks on POSIX: their own mappings, marked for huge pages (which
// the system may or may not grant; the memory works either way).
#include "platform/LargeMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace plat {

namespace {

// Below this a block comes from the ordinary heap. Under the address
// sanitizer every block does: it watches only the heap's blocks.
#if defined(__SANITIZE_ADDRESS__)
#define CL_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CL_HEAP_ONLY 1
#endif
#endif
#ifdef CL_HEAP_ONLY
constexpr std::size_t kLarge = static_cast<std::size_t>(-1);
#else
constexpr std::size_t kLarge = std::size_t{2} << 20;
#endif

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kLarge) return ::operator new(bytes);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(p, bytes, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeLarge(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes < kLarge) {
    ::operator delete(p);
    return;
  }
  munmap(p, bytes);
}

void AdviseLarge(void* p, std::size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace plat
