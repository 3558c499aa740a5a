// The private drag format carries numbers of live objects, never addresses.
#include "DropSourceZelmora.h"

#include <QObject>

#include <gtest/gtest.h>

TEST(CollectionDragData, NumbersNameLiveObjectsOfThisRunOnly)
{
    auto *object = new QObject();
    int host = 7;
    const quint64 objectId = DragObjectRegistry::Register(TDragObject::FromObject(object));
    const quint64 hostId = DragObjectRegistry::Register(TDragObject::FromPointer(&host));
    const QByteArray data = DragObjectRegistry::Encode({objectId, hostId});
    EXPECT_FALSE(data.contains(QByteArray::number(quintptr(&host))));

    QList<TDragObject> objects = DragObjectRegistry::Decode(data);
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0].Object(), object);
    EXPECT_EQ(objects[1].Pointer(), &host);

    // An object freed during the drag reads back as nil.
    delete object;
    EXPECT_EQ(DragObjectRegistry::Decode(data)[0].Pointer(), nullptr);

    // Data of another run is not taken for objects.
    QByteArray foreign = data;
    foreign[0] = char(foreign[0] ^ 0x5A);
    EXPECT_TRUE(DragObjectRegistry::Decode(foreign).isEmpty());

    DragObjectRegistry::Unregister(objectId);
    DragObjectRegistry::Unregister(hostId);
    EXPECT_EQ(DragObjectRegistry::Decode(data)[1].Pointer(), nullptr);
}
