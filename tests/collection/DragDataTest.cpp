// The private drag format carries random identifiers of live objects, never
// addresses; the desktop's text and file-list formats go beside it, on drags
// and on the clipboard.
#include "DropSourceZelmora.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

// Sends objects out and reads them back, here through the registry alone and in the later tests
// through a source's mime data, a drop and the clipboard. Register gives an identifier, Encode
// packs identifiers with a kind number, and Decode looks them up again, so the same bytes can give
// fewer objects later. This test decodes one block after an object has died, after its bytes were
// changed and after both identifiers were withdrawn.
TEST(CollectionDragData, IdentifiersNameLiveObjectsOfThisRunOnly)
{
    auto *object = new QObject();
    int host = 7;
    const TDragObjectId objectId = DragObjectRegistry::Register(TDragObject::FromObject(object));
    const TDragObjectId hostId = DragObjectRegistry::Register(TDragObject::FromPointer(&host));
    EXPECT_EQ(objectId.size(), 16);
    EXPECT_NE(objectId, hostId);
    const QByteArray data = DragObjectRegistry::Encode({objectId, hostId}, 3);
    // The address is looked for both as decimal digits and, below, as raw bytes in memory order.
    EXPECT_FALSE(data.contains(QByteArray::number(quintptr(&host))));
    const quintptr address = quintptr(&host);
    EXPECT_FALSE(data.contains(QByteArray(reinterpret_cast<const char *>(&address), sizeof address)));

    qint32 type = 0;
    QList<TDragObject> objects = DragObjectRegistry::Decode(data, &type);
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(objects[0].Object(), object);
    EXPECT_EQ(objects[1].Pointer(), &host);

    // An object freed during the drag gives no object.
    delete object;
    // The dead object leaves no null entry behind: the list shrinks to one, and the living pointer
    // moves from index 1 to index 0. Code that reads the result cannot rely on positions in the
    // encoded list.
    objects = DragObjectRegistry::Decode(data);
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0].Pointer(), &host);

    // Data of another run, a cut block, or unknown identifiers give no
    // objects and the kind -1.
    QByteArray foreign = data;
    foreign[0] = char(foreign[0] ^ 0x5A);
    QByteArray unknown = data;
    // The two changed bytes lie 16 apart, the length of one identifier, so that both identifiers
    // are spoilt and not only the last.
    unknown[data.size() - 1] = char(unknown[data.size() - 1] ^ 0x5A);
    unknown[data.size() - 17] = char(unknown[data.size() - 17] ^ 0x5A);
    for (const QByteArray &bad : {foreign, unknown, data.left(data.size() - 3), QByteArray()}) {
        // Set to a value other than -1 before each call, so that the check below proves Decode
        // wrote the kind even though it found nothing.
        type = 0;
        EXPECT_TRUE(DragObjectRegistry::Decode(bad, &type).isEmpty());
        EXPECT_EQ(type, -1);
    }

    DragObjectRegistry::Unregister(objectId);
    DragObjectRegistry::Unregister(hostId);
    // The bytes are intact and the integer still lives, yet nothing comes back: an identifier
    // counts only while it is registered.
    EXPECT_TRUE(DragObjectRegistry::Decode(data).isEmpty());
}

TEST(CollectionDragData, TwoObjectsRoundTripWithTheirTextAndFiles)
{
    QObject first, second;
    TCustomDropSource source;
    source.CustomDropType = 5;
    source.Items = {TDragObject::FromObject(&first), TDragObject::FromObject(&second)};
    source.Text = QStringLiteral("first\r\nsecond");
    source.Files = {QStringLiteral("/tmp/a workspace.zbi")};
    // The caller owns the mime data that CreateMimeData returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(source.CreateMimeData());
    ASSERT_TRUE(data);
    // What other programs read.
    EXPECT_EQ(data->text(), QStringLiteral("first\r\nsecond"));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().first().toLocalFile(), QStringLiteral("/tmp/a workspace.zbi"));

    TCustomDropTarget target;
    // The target reads the block that the source has just made. Its items keep their order, and
    // the kind and the file list come with them.
    ASSERT_TRUE(target.ReadMimeData(data.get()));
    ASSERT_EQ(target.Items.size(), 2);
    EXPECT_EQ(target.Items[0].Object(), &first);
    EXPECT_EQ(target.Items[1].Object(), &second);
    EXPECT_EQ(target.CustomDropType, 5);
    EXPECT_EQ(target.Files, QStringList{QStringLiteral("/tmp/a workspace.zbi")});

    // A source with nothing offers nothing.
    TCustomDropSource empty;
    // The null result has to be checked before use; CopyToClipboard answers false in the same
    // situation.
    EXPECT_EQ(empty.CreateMimeData(), nullptr);
    EXPECT_FALSE(empty.CopyToClipboard());
}

TEST(CollectionDragData, DropFromAnotherProgramIsReadAndClearedAfterOnDrop)
{
    QWidget field;
    field.resize(100, 100);
    TCustomDropTarget target;
    // Registering also switches on acceptDrops for the widget, without which Qt would not offer it
    // drags.
    target.Register(&field);
    EXPECT_TRUE(field.acceptDrops());
    QStringList seenFiles;
    QString seenText;
    int seenVirtual = 0;
    qint32 seenType = 0;
    // The contents are copied inside the callback because the target is emptied once it returns.
    // Code that needs them later has to do the same.
    target.OnDrop = [&](QObject *, TShiftState, QPoint, qint32 &) {
        seenFiles = target.Files;
        seenText = target.Text;
        seenVirtual = int(target.VirtualFiles.size());
        seenType = target.CustomDropType;
    };
    const struct {
        const char *name;
        std::function<void(QMimeData &)> fill;
        QStringList files;
        QString text;
        int virtualFiles;
    } cases[] = {
        {"file list", [](QMimeData &d) { d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.csv"))}); },
         {QStringLiteral("/tmp/x.csv")}, QString(), 0},
        {"text", [](QMimeData &d) { d.setText(QStringLiteral("SELECT 1")); }, {}, QStringLiteral("SELECT 1"), 0},
        {"contents without a path",
         [](QMimeData &d) {
             d.setText(QStringLiteral("picture"));
             // Data without a path counts as one virtual file, while the text beside it is still
             // delivered as text and not counted. The length is passed explicitly, so exactly
             // eight bytes are taken.
             d.setData(QStringLiteral("image/png"), QByteArray("\x89PNG....", 8));
         },
         {}, QStringLiteral("picture"), 1},
        {"another process's private block",
         [](QMimeData &d) {
             d.setText(QStringLiteral("x"));
             // A private block that the registry of this process did not make does not spoil the
             // drop: the text beside it is still read and the kind stays -1.
             d.setData(QString::fromLatin1(ZelmoraDragDropFormat), QByteArray(40, '\x11'));
         },
         {}, QStringLiteral("x"), 0},
    };
    for (const auto &c : cases) {
        // Declared ahead of both events because they hold only a pointer to it.
        QMimeData data;
        c.fill(data);
        // The desktop's order: enter, then drop on the control that took it.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&field, &enter);
        EXPECT_TRUE(enter.isAccepted()) << c.name;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &drop);
        EXPECT_TRUE(drop.isAccepted()) << c.name;
        EXPECT_EQ(seenFiles, c.files) << c.name;
        EXPECT_EQ(seenText, c.text) << c.name;
        EXPECT_EQ(seenVirtual, c.virtualFiles) << c.name;
        // The kind is -1 in these cases because none of them carries a private block made by this
        // process.
        EXPECT_EQ(seenType, -1) << c.name;
        // Everything is cleared once OnDrop has returned.
        EXPECT_TRUE(target.Files.isEmpty() && target.Text.isEmpty() && target.Items.isEmpty() &&
                    target.VirtualFiles.isEmpty())
            << c.name;
        EXPECT_EQ(target.CustomDropType, -1);
    }
}

// Program objects paste as copies, whether they were copied or cut; a file
// list that was cut carries the move with it.
TEST(CollectionDragData, ProgramObjectsPasteAsCopiesAlsoWhenCutAndCutFilesMove)
{
    QObject object;
    TCustomDropSource source;
    source.CustomDropType = 2;
    source.Items = {TDragObject::FromObject(&object)};
    source.Text = QStringLiteral("Sales");
    TCustomDropTarget target;
    for (const bool cut : {false, true}) {
        ASSERT_TRUE(source.CopyToClipboard(cut));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Sales"));
        EXPECT_EQ(target.PasteFromClipboard(), DROPEFFECT_COPY) << cut;
        // Ends the test when the list is empty, since calling first() on an empty QList is not
        // allowed.
        ASSERT_EQ(target.Items.size(), 1);
        EXPECT_EQ(target.Items.first().Object(), &object);
        EXPECT_EQ(target.CustomDropType, 2);
    }
    // This source holds files and no objects, which is what lets the cut come back as a move
    // below.
    TCustomDropSource files;
    files.Files = {QStringLiteral("/tmp/sales.zbi")};
    ASSERT_TRUE(files.CopyToClipboard(true));
    EXPECT_EQ(target.PasteFromClipboard(), DROPEFFECT_MOVE);
    EXPECT_EQ(target.Files, QStringList{QStringLiteral("/tmp/sales.zbi")});
    // The same target held an object after the paste before, so the empty list also shows that a
    // paste does not add to earlier contents.
    EXPECT_TRUE(target.Items.isEmpty());
    // A block another process wrote gives no objects and the kind -1.
    auto *foreign = new QMimeData;
    foreign->setData(QString::fromLatin1(ZelmoraDragDropFormat), QByteArray(56, '\x22'));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(foreign);
    // With nothing usable beside the foreign block, the paste reports no effect at all, unlike a
    // drop where text came with it.
    EXPECT_EQ(target.PasteFromClipboard(), DROPEFFECT_NONE);
    EXPECT_TRUE(target.Items.isEmpty());
    EXPECT_EQ(target.CustomDropType, -1);
}
