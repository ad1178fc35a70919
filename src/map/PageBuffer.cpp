/*
 * Takes private zero-filled pages straight from the system and gives them back.
 */
#include "map/PageBuffer.h"

#include <sys/mman.h>

namespace qv {

void* mapZeroPages(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED; PageBuffer tests for null.
    return p == MAP_FAILED ? nullptr : p;
}

void unmapPages(void* pages, std::size_t bytes) {
    ::munmap(pages, bytes);
}

} // namespace qv
