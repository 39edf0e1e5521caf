// pendral-driver: the program's document operations without a window, for tests and development.

#include "Command.h"
#include "Driver.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// A document is a great many small allocations, and touching each new page of the heap costs a
// page fault: a third of an import. The heap is reserved in one piece and given large pages where
// the system allows them (where it does not, nothing changes). Nothing is given back before the
// end: the process is short.
void ReserveTheHeapInLargePages() {
    constexpr std::size_t kReserve = std::size_t(256) << 20;
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    if (mallopt(M_TOP_PAD, static_cast<int>(kReserve)) == 0 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kReserve)) == 0 ||
        mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0)
        return;
    // More than the heap has left, so that it grows by the whole reserve now.
    void* probe = std::malloc(std::size_t(1) << 20);
    const auto first = reinterpret_cast<std::uintptr_t>(probe);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kLargePage - 1);
    const std::uintptr_t begin = (first + kLargePage - 1) & ~(kLargePage - 1);
    // Only when the block came from the program break (not from a sanitizer's own allocator).
    if (probe != nullptr && first < end && end - first <= kReserve + (std::uintptr_t(4) << 20) && begin < end)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(probe);
}

} // namespace

int main(int argc, char** argv) {
    ReserveTheHeapInLargePages();
    // Nothing here writes through stdio: the streams may buffer on their own.
    std::ios::sync_with_stdio(false);
    driver::SetProcessEndsAfterCommand(true);
    std::vector<std::string> args(argv + 1, argv + argc);
    return driver::RunDriver(args, std::cout, std::cerr);
}
