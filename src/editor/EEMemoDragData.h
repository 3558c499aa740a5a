// The program's private drag format as an editor reads it: a block that
// starts with the writing process's drag tag (Int32), the drop type (Int32)
// and the item count (Int32), 40 reserved bytes, then one pointer-sized
// object identifier per item from byte 52. Integers are little-endian.
#pragma once

#include <QByteArray>

#include <cstdint>

// The format's name, as drag sources and editors offer and look for it.
extern const char ZelmoraDragFormatName[];

// This process's drag tag: a random 32-bit value drawn once.
std::uint32_t ZelmoraDragTag();

// Byte offsets inside a block.
enum : int {
    DragBlockTagOffset = 0,
    DragBlockDropTypeOffset = 4,
    DragBlockCountOffset = 8,
    DragBlockItemsOffset = 52,
};

// The first object identifier of a block that this process wrote and that
// holds at least one item; nil for any other block (another process's tag,
// no items, too short).
void *FirstDraggedObject(const QByteArray &block);

// A block of this process naming one object (a core-library handle), drop
// type 0: what the program's drag sources give an editor.
QByteArray DraggedObjectBlock(void *object);
