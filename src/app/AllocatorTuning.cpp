#include "app/AllocatorTuning.h"

#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__GLIBC__) && defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace pd {

namespace {
constexpr std::size_t kHeapStep = 32u << 20;  // the heap grows this much past what a request needs

#if defined(__GLIBC__) && defined(__linux__)
// Grows the heap by one step now and asks for that memory in huge pages: a level's load then takes a
// dozen page faults instead of thousands (each one a trip into the kernel that also clears the page).
void backHeapWithHugePages() {
  constexpr std::uintptr_t kHuge = 2u << 20;
  void* block = std::malloc(1u << 20);  // more than the heap has left, so it grows by a whole step
  if (!block) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
  const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHuge - 1);
  // Only when the block sits in the step the heap just grew by: an allocator that does not grow the heap
  // (a sanitizer's, say) leaves its blocks elsewhere, and nothing is advised then.
  if (to > from && to - from <= 2 * kHeapStep) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(block);
}
#endif
}  // namespace

void tuneAllocator() {
#if defined(__GLIBC__)
  // Blocks up to 32 MB come from the heap and return to it (fixing the threshold also stops glibc from
  // moving it as blocks are freed); the heap is given back to the system only past 64 MB of free top.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapStep));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapStep));
  mallopt(M_TOP_PAD, static_cast<int>(kHeapStep));
  // Small freed blocks go straight to the ordinary bins (the per-thread cache still serves the hot sizes),
  // so no large request has to stop and merge thousands of them first.
  mallopt(M_MXFAST, 0);
#if defined(__linux__)
  backHeapWithHugePages();
#endif
#endif
}

}  // namespace pd
