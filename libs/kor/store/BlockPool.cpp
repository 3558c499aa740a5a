/*
 * Hands out numbered blocks from a free list threaded through the free blocks themselves, carving
 * a new chunk when the list is empty.
 */
#include "BlockPool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace korlib {

// A free block stores the next free number in its first bytes, which sets the least size; 10 bytes
// aligned to 8 become 16.
BlockPool::BlockPool(std::size_t blockSize, std::size_t alignment)
    : m_blockSize((std::max(blockSize, sizeof(std::uint32_t)) + alignment - 1) / alignment * alignment),
      m_chunks(new std::atomic<std::byte *>[MostChunks]())
{
}

std::uint32_t BlockPool::allocate()
{
    std::lock_guard locker(m_lock);
    if (!m_free) {
        if (m_chunkCount == MostChunks)
            throw std::bad_alloc();
        // Never given back: the pool lives as long as the process.
        auto *chunk = static_cast<std::byte *>(::operator new(m_blockSize * BlocksPerChunk));
        const std::uint32_t first = std::uint32_t(m_chunkCount) << ChunkBits;
        m_chunks[m_chunkCount++].store(chunk, std::memory_order_release);
        // Number 0 means none, so the first chunk's first block is never used.
        for (std::uint32_t i = BlocksPerChunk; i-- > (first == 0 ? 1 : 0);) {
            // Links from the top down, so the chunk's lowest number is handed out first.
            std::memcpy(chunk + std::size_t(i) * m_blockSize, &m_free, sizeof m_free);
            m_free = first + i;
        }
    }
    const std::uint32_t block = m_free;
    // Reads the link before the caller can overwrite it.
    std::memcpy(&m_free, address(block), sizeof m_free);
    return block;
}

void BlockPool::release(std::uint32_t block) noexcept
{
    if (!block)
        return;
    std::lock_guard locker(m_lock);
    std::memcpy(address(block), &m_free, sizeof m_free);
    m_free = block;
}

} // namespace korlib
