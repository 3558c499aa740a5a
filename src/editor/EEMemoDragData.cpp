/*
 * Writes and reads drag blocks that carry object identifiers within one process. The reader checks
 * length, tag and item count before it copies the identifier out, and both sides take the tag from
 * the same function.
 */
#include "EEMemoDragData.h"

#include <QRandomGenerator>

#include <cstring>

const char ZelmoraDragFormatName[] = "zelmora_ds_custom";

// The static is initialised once, even with several threads, so every call returns the same tag.
std::uint32_t ZelmoraDragTag()
{
    static const std::uint32_t tag = QRandomGenerator::securelySeeded().generate();
    return tag;
}

namespace {

// Unsigned bytes avoid sign extension; 01 02 00 00 reads as 513. The caller must have checked the
// length.
std::int32_t readInt32(const QByteArray &block, int offset)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(block.constData()) + offset;
    return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                     std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

} // namespace

void *FirstDraggedObject(const QByteArray &block)
{
    // With 8-byte pointers a block needs at least 60 bytes, which also covers the header reads
    // below.
    if (block.size() < DragBlockItemsOffset + qsizetype(sizeof(void *)))
        return nullptr;
    if (static_cast<std::uint32_t>(readInt32(block, DragBlockTagOffset)) != ZelmoraDragTag())
        return nullptr;
    if (readInt32(block, DragBlockCountOffset) < 1)
        return nullptr;
    // Read as a value, never followed: the caller looks it up before use.
    void *object = nullptr;
    // Offset 52 is not a multiple of 8, so the bytes are copied rather than read through a
    // pointer.
    std::memcpy(&object, block.constData() + DragBlockItemsOffset, sizeof object);
    return object;
}

QByteArray DraggedObjectBlock(void *object)
{
    QByteArray block(DragBlockItemsOffset + qsizetype(sizeof(void *)), '\0');
    const auto writeInt32 = [&block](int offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            block[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    writeInt32(DragBlockTagOffset, ZelmoraDragTag());
    writeInt32(DragBlockDropTypeOffset, 0);
    writeInt32(DragBlockCountOffset, 1);
    std::memcpy(block.data() + DragBlockItemsOffset, &object, sizeof object);
    return block;
}
