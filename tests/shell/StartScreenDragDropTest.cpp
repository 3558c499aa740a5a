// The start screen's drag source and drop outcomes: what a drag carries, and
// which drops move at once and which ask with the drop menu.
#include "CMCloud.h"
#include "CMContext.h"
#include "CMFile.h"
#include "CMProject.h"
#include "DropSourceZelmora.h"
#include "MessageDialog.h"
#include "StartScreenFrame.h"
#include "libkor.h"

#include <QTest>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QColor>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The cached name fields are filled directly, so the object has its names without a core library
// call. Name and display name are the same here, which is why later checks can compare either with
// the text a row shows. The handle stays null unless one is passed, as it is for the cloud.
template <class T> std::unique_ptr<T> named(const QString &name, void *handle = nullptr)
{
    auto object = std::make_unique<T>();
    object->FName_Cache = name;
    object->FDisplayName_Cache = name;
    object->FCCHandle = handle;
    return object;
}

// A cloud with one project that holds two workspace files. The handles are
// addresses the core library does not know, so nothing is taken for a group.
class StartScreenDragDropTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since building the frame below already needs
    // the library loaded.
    static void SetUpTestSuite() { LoadLibkor(); }

    void SetUp() override
    {
        // The objects come before the frame because its callbacks capture this and read these
        // members whenever the frame asks for a list.
        cloud = named<TCMCloud>("Cloud");
        // A cloud that is not opened counts as signed out and is not listed as a target.
        cloud->setStatus(libkorInterface::ssOpened);
        project = named<TCMProject>("Project", &handles[0]);
        alpha = named<TCMFile>("Alpha", &handles[1]);
        alpha->FPath_Cache = "/data/Alpha.zbi";
        beta = named<TCMFile>("Beta", &handles[2]);
        beta->FPath_Cache = "/data/Beta.zbi";
        frame = std::make_unique<TStartupScreenFrame>();
        frame->resize(936, 679);
        frame->SetCMContext(&context);
        // The holder decides the list: the context yields the cloud, the cloud its project, the
        // project Alpha and Beta. Another holder gets an empty list, not a null one. The filter is
        // ignored, as no test here searches.
        frame->SetupObtainObjectListCallback("NONE", "None", [this](TCMBase *holder, const TCMBaseFilter &) {
            auto list = std::make_unique<TCMBaseList>();
            if (holder == &context)
                list->append(cloud.get());
            else if (holder == cloud.get())
                list->append(project.get());
            else if (holder == project.get())
                *list = {alpha.get(), beta.get()};
            return list;
        });
        frame->SetupObtainRecentObjectListCallback([](const TCMBaseFilter &) { return std::make_unique<TCMBaseList>(); });
        frame->SetupInitObjectInfoItemCallback([](TListItemData &item, TCMBase *object, bool, bool) {
            item.caption = object->FDisplayName_Cache;
        });
        // A drag counts as valid when it carries at least one object or one file, so only an
        // entirely empty drag is refused by the host.
        frame->SetDropTargetIsValidCallback(
            [](TCustomDropTarget *target) { return !target->Items.isEmpty() || !target->Files.isEmpty(); });
        frame->PrepareShow();
        frame->show();
        frame->btListView->click();
        // Each test starts in the cloud's own list, where row 0 is the project. The list view was
        // chosen just before, because firstRow() and emptySpace() measure rows.
        frame->SetCurrentViewTarget(cloud.get());
        // Recording the text and answering OK keeps a message box from stopping the test in a
        // modal loop. The hook that was set before is kept for TearDown().
        previousHook = zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(zplatform::mrOk);
        });
    }
    void TearDown() override
    {
        // The hook captures this, so it has to go before the fixture is destroyed. A drop menu
        // that a test left open is closed as well.
        zplatform::SetMessageDialogHook(previousHook);
        frame->DragDropMenu()->hide();
    }

    void enterProject() { frame->NavigateToObject(project.get()); }
    QAbstractItemView *list() const { return frame->GetCurrentListControl(); }
    // Viewport coordinates, as the drag handlers take them. The row is the project while the cloud
    // is shown, and Alpha once the project is entered.
    QPoint firstRow() const { return list()->visualRect(list()->model()->index(0, 0)).center(); }
    // Five pixels in from the lower left corner. It hits no row because the lists here hold one or
    // two rows in a window 679 pixels high.
    QPoint emptySpace() const { return QPoint(5, list()->viewport()->height() - 5); }

    // A drag of these objects and files over the point, then its drop.
    void dragAndDrop(QList<void *> objects, QStringList files, unsigned shift, QPoint point)
    {
        // The frame owns one target and keeps it between drops, so the objects of an earlier case
        // must be cleared before the new ones are added.
        TCustomDropTarget *target = frame->DragDropTarget();
        target->Items.clear();
        for (void *object : objects)
            target->Items.append(TDragObject::FromPointer(object));
        target->Files = files;
        qint32 effect = DROPEFFECT_NONE;
        // The hover goes first, as in a real drag, and the drop follows at the same point. The
        // effect it reports is not looked at here; the test of the highlight checks it.
        frame->DragDropTargetDragOver(shift, point, effect);
        frame->DragDropTargetDrop(target, point);
    }
    // An entry that is hidden and one that is missing both give false. The text decides, so the
    // caption must match exactly.
    bool moveHereOffered() const
    {
        for (QAction *action : frame->DragDropMenu()->actions())
            if (action->text() == "Move Here")
                return action->isVisible();
        return false;
    }

    int handles[3] = {};
    TCMContext context;
    std::unique_ptr<TCMCloud> cloud;
    std::unique_ptr<TCMProject> project;
    std::unique_ptr<TCMFile> alpha, beta;
    // Members are destroyed in reverse order, so the frame goes before the clouds, projects and
    // files it lists.
    std::unique_ptr<TStartupScreenFrame> frame;
    QStringList boxes;
    zplatform::MessageDialogHook previousHook;
};

} // namespace

TEST_F(StartScreenDragDropTest, ADragCarriesObjectsTheirNamesAndFilesButNoPlaces)
{
    TCustomDropSource *source = frame->DropSource();
    // A project is a place: dragging or copying it carries nothing.
    list()->selectAll();
    // The source is filled from the current selection on demand, so each change of list or
    // selection needs another call before the source is read.
    frame->PrepareDropSource();
    EXPECT_TRUE(source->Items.isEmpty());
    EXPECT_TRUE(source->Text.isEmpty());

    enterProject();
    list()->selectAll();
    frame->PrepareDropSource();
    ASSERT_EQ(source->Items.size(), 2);
    // An item holds the core library's handle, not the address of the TCMFile, which is also what
    // dragAndDrop() feeds back in.
    EXPECT_EQ(source->Items.at(0).Pointer(), alpha->FCCHandle);
    // Names are joined in row order by a carriage return and line feed, with none after the last.
    EXPECT_EQ(source->Text, "Alpha\r\nBeta");
    EXPECT_EQ(source->Files, QStringList({"/data/Alpha.zbi", "/data/Beta.zbi"}));
    // What other programs take: the names as text, the files as a file list.
    std::unique_ptr<QMimeData> data(source->CreateMimeData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "Alpha\r\nBeta");
    EXPECT_EQ(data->urls(), QList<QUrl>({QUrl::fromLocalFile("/data/Alpha.zbi"), QUrl::fromLocalFile("/data/Beta.zbi")}));
}

TEST_F(StartScreenDragDropTest, DropsMoveAtOnceOnlyForALeftDragOfObjectsOntoAnotherPlace)
{
    // Each row gives one drop and its outcome. In the fourth, Alpha is dropped into the project
    // that already holds it, so the menu opens without "Move Here"; a file from outside dropped at
    // the same point may still be moved in.
    const struct {
        const char *what;
        bool inProject;
        bool objects;
        unsigned shift;
        bool onItem;
        bool asks;
        bool moveHere;
    } cases[] = {
        {"left drag of objects onto a project", false, true, ssLeft, true, false, false},
        {"right drag of objects onto a project", false, true, ssRight, true, true, true},
        {"files from outside onto a project", false, false, ssLeft, true, true, true},
        {"objects onto the list's own place", true, true, ssLeft, false, true, false},
        {"files onto the list's own place", true, false, ssLeft, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A menu still open from the previous case would make the visibility check below true
        // without a new question.
        frame->DragDropMenu()->hide();
        boxes.clear();
        // The cases for the cloud's own list stand first in the table: a cloud keeps the path
        // opened in it, so choosing it again need not lead back from the project to that list.
        frame->SetCurrentViewTarget(cloud.get());
        if (c.inProject)
            enterProject();
        dragAndDrop(c.objects ? QList<void *>{alpha->FCCHandle} : QList<void *>{},
                    c.objects ? QStringList{} : QStringList{"/tmp/outside.zbi"}, c.shift,
                    c.onItem ? firstRow() : emptySpace());
        EXPECT_EQ(frame->DragDropMenu()->isVisible(), c.asks);
        // The place is the project in all five cases, either as the row under the pointer or as
        // the list being shown.
        EXPECT_EQ(frame->DropTargetPlace(), project.get());
        EXPECT_EQ(frame->DropHighlight(), nullptr);
        if (c.asks)
            EXPECT_EQ(moveHereOffered(), c.moveHere);
        else // the move went to the core library, which is not there
            EXPECT_EQ(boxes, QStringList({"The items could not be copied."}));
    }
}

// The menu a right drag onto a project asks with: Copy Here and Move Here
// hand the dropped objects to the core library (which is not there, so it
// says they could not be copied); Cancel drops nothing.
TEST_F(StartScreenDragDropTest, TheDropMenusEntriesCopyOrMoveTheDroppedObjectsAndCancelDropsNothing)
{
    const struct {
        const char *Entry;
        QStringList Boxes;
    } cases[] = {
        {"Copy Here", {"The items could not be copied."}},
        {"Move Here", {"The items could not be copied."}},
        {"Cancel", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Entry);
        boxes.clear();
        frame->SetCurrentViewTarget(cloud.get());
        // The right button makes the drop ask even though a left drag of the same object onto the
        // same row would move it at once.
        dragAndDrop({alpha->FCCHandle}, {}, ssRight, firstRow());
        ASSERT_TRUE(frame->DragDropMenu()->isVisible());
        // Stays null when no entry has the caption, and the assertion then stops the test before
        // trigger() is called on it.
        QAction *entry = nullptr;
        for (QAction *action : frame->DragDropMenu()->actions())
            if (action->text() == QLatin1String(c.Entry))
                entry = action;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        // Triggering an action from code does not close its menu, so it is closed here before the
        // next case checks that a new one opens.
        frame->DragDropMenu()->hide();
        // The box may come from the event loop after trigger() has returned, so the list is polled
        // for up to five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes == c.Boxes; }, 5000)) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(frame->DropHighlight(), nullptr);
    }
}

TEST_F(StartScreenDragDropTest, NothingIsDroppedOrPastedIntoRecents)
{
    // A null target stands for "Recents". The left drag of an object that moves at once elsewhere
    // must leave no menu, no kept objects and no message box here.
    frame->SetCurrentViewTarget(nullptr);
    dragAndDrop({alpha->FCCHandle}, {}, ssLeft, QPoint(5, 5));
    EXPECT_FALSE(frame->DragDropMenu()->isVisible());
    EXPECT_TRUE(frame->DropItems().isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(StartScreenDragDropTest, APlaceUnderTheDragIsMarkedUntilTheDragLeaves)
{
    TCustomDropTarget *target = frame->DragDropTarget();
    target->Items = {TDragObject::FromPointer(alpha->FCCHandle)};
    qint32 effect = DROPEFFECT_NONE;
    // The effect is passed by reference and rewritten at each hover: a row that can take the drop
    // turns DROPEFFECT_NONE into DROPEFFECT_MOVE.
    frame->DragDropTargetDragOver(ssLeft, firstRow(), effect);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_EQ(frame->DropHighlight(), project.get());
    // The mark reaches the view through the model's background role, so a coloured row proves more
    // than DropHighlight() alone.
    EXPECT_TRUE(list()->model()->index(0, 0).data(Qt::BackgroundRole).canConvert<QColor>());
    // Off any project, a cloud's list takes nothing.
    frame->DragDropTargetDragOver(ssLeft, emptySpace(), effect);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(frame->DropHighlight(), nullptr);
    // The mark is set once more so that DragLeave() has something to take away; the hover over
    // empty space had already removed the first one.
    frame->DragDropTargetDragOver(ssLeft, firstRow(), effect);
    frame->DragLeave();
    EXPECT_EQ(frame->DropHighlight(), nullptr);
    EXPECT_FALSE(list()->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(StartScreenDragDropTest, EnterThatEndsACaptionEditOpensNothing)
{
    TCMBase *opened = nullptr;
    frame->SetupOpenObjectCallback("Design Workspace", [&opened](TCMBase *object) { opened = object; });
    enterProject();
    // The editor's focus is found through QApplication::focusWidget(), which answers null while no
    // window of the program is active.
    frame->activateWindow();
    QApplication::setActiveWindow(frame.get());
    const QModelIndex first = list()->model()->index(0, 0);
    list()->setCurrentIndex(first);
    list()->edit(first);
    QWidget *editor = QApplication::focusWidget();
    // The focus must lie in a child of the list. If it were the list itself, no edit would be open
    // and the key below would test nothing.
    ASSERT_TRUE(editor && editor != list() && list()->isAncestorOf(editor));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key is sent to the list, not to the editor, as when the Enter that closes the edit also
    // reaches the list. With no edit open, the same key would open the current object.
    QCoreApplication::sendEvent(list(), &enter);
    EXPECT_EQ(opened, nullptr);
}

TEST_F(StartScreenDragDropTest, APressOnOneOfSeveralSelectedObjectsKeepsThemAllForTheDrag)
{
    enterProject();
    list()->selectAll();
    QWidget *viewport = list()->viewport();
    // A plain press on a selected row could reduce the selection to that row at once. It has to
    // wait for the release, because the press may be the start of a drag.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, firstRow());
    // Still both: a drag starting now carries both.
    EXPECT_EQ(list()->selectionModel()->selectedRows().size(), 2);
    // The source is already filled after the press alone, without a call to PrepareDropSource() in
    // the test.
    EXPECT_EQ(frame->DropSource()->Text, "Alpha\r\nBeta");
    // Released where it was pressed, it was a click on one object.
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, firstRow());
    const QModelIndexList rows = list()->selectionModel()->selectedRows();
    // The size is asserted first because first() must not be called on an empty list.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), 0);

    // A press on a single selected object selects as always.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, firstRow());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, firstRow());
    EXPECT_EQ(list()->selectionModel()->selectedRows().size(), 1);
}
