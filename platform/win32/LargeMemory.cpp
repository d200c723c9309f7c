// Large blocks on Windows come from the ordinary heap: huge pages there need
// a privilege the user does not have.
#include "platform/LargeMemory.h"

namespace plat {

void* AllocateLarge(std::size_t bytes) { return ::operator new(bytes); }

void FreeLarge(void* p, std::size_t) noexcept { ::operator delete(p); }

void AdviseLarge(void*, std::size_t) noexcept {}

}  // namespace plat
