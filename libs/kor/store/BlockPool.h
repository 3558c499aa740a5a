// Blocks of one size, named by numbers from 1, carved from large chunks and
// kept on a free list.
//
// A large workspace holds close to a million property values, each in a
// block of its own that links to the next by its number. A number takes half
// of what a pointer does, and blocks carved from chunks carry none of the
// general allocator's header and rounding. The chunks stay with the pool for
// the life of the process and their freed blocks serve the next workspace.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace korlib {

class BlockPool {
public:
    // Every block is aligned for alignment, which blockSize is rounded up to
    // a multiple of (at most the strictest fundamental alignment).
    BlockPool(std::size_t blockSize, std::size_t alignment);
    BlockPool(const BlockPool &) = delete;
    BlockPool &operator=(const BlockPool &) = delete;

    // A free block's number, never 0; throws std::bad_alloc when the memory
    // or the numbers run out. Safe on any thread.
    std::uint32_t allocate();
    void release(std::uint32_t block) noexcept;
    // The block's memory. Safe on any thread for a number allocate handed
    // out and that reached the caller through memory ordering (a lock or an
    // acquiring load).
    void *address(std::uint32_t block) const
    {
        std::byte *chunk = m_chunks[block >> ChunkBits].load(std::memory_order_acquire);
        return chunk + std::size_t(block & (BlocksPerChunk - 1)) * m_blockSize;
    }

private:
    static constexpr unsigned ChunkBits = 12;
    static constexpr std::uint32_t BlocksPerChunk = 1u << ChunkBits;
    // 4096 blocks a chunk, so at most 2^26 blocks.
    static constexpr std::size_t MostChunks = std::size_t(1) << 14;

    const std::size_t m_blockSize;
    const std::unique_ptr<std::atomic<std::byte *>[]> m_chunks;
    std::mutex m_lock;
    std::size_t m_chunkCount = 0;
    std::uint32_t m_free = 0;
};

} // namespace korlib
