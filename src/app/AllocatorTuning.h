#pragma once

namespace pd {

/// Sets the C allocator up for a game rather than a short tool, once, before anything large is allocated.
/// Loading a level allocates and frees buffers of hundreds of kilobytes (file text, documents, meshes):
/// by default each is mapped fresh from the system and unmapped when freed, so every load faults its pages
/// in again, and each large request first merges all small free blocks. Kept in the heap instead, freed
/// memory is reused. Does nothing where the C library has no such settings.
void tuneAllocator();

}  // namespace pd
