#pragma once

#include <cstddef>

namespace lumo::pack {

// Asks the kernel to back the buffer with huge pages where it can. Filling a fresh buffer of a
// quarter gigabyte 4 KiB page by page costs more than encoding it; with 2 MiB pages the faults all
// but vanish. Only a hint: small buffers are left alone, and a kernel that declines changes
// nothing.
void advise_huge_pages(void* buffer, std::size_t size);

}  // namespace lumo::pack
