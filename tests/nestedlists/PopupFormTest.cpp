/*
 * Drives popup windows and a list box base by sending key, mouse and deactivation events straight
 * to the widgets, with no event loop running. Popup tests set a handler, show the form, send an
 * event, run the pending deletes by hand and then look at what the handler recorded and whether a
 * QPointer to the form has become null. Tree tests add hand-made items first and check selection,
 * filtering and sizing. Box tests use a small concrete subclass whose counters show which hooks
 * the base called. The fixtures give each test its own owner widget.
 */
#include "FilterCriteriaBox.h"
#include "PopupEditForms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Objects released with deleteLater wait for an event loop, which these tests do not run. The null
// receiver makes this cover every object with such an event pending.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// sendEvent returns only after the widget has handled the key, so callers can check the outcome at
// once. No key release follows.
void pressKey(QWidget *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(target, &press);
}

// The client size is that of the popup and wanted is the requested top left corner. The desktop
// may start at negative coordinates.
struct PositionCase {
    const char *name;
    QRect desktop;
    QSize client;
    QPoint wanted;
    QPoint expected;
};

} // namespace

// The 50 passed below is the height kept free at the bottom. A popup 100 high on an 800 high
// desktop can start no lower than 800 - 50 - 100 = 650, so a wanted 700 becomes 650.
TEST(PopupPositionTest, KeepsThePopupInsideTheDesktop)
{
    const QRect desk(0, 0, 1000, 800);
    // The right edge is decisive when both edges cannot be met: a 1200 wide popup ends at 1000 and
    // so starts at -200, not at 0. The left limit is the desktop's own left, -1000 in the last
    // case.
    const PositionCase cases[] = {
        {"inside stays", desk, {200, 100}, {100, 100}, {100, 100}},
        {"left of desktop", desk, {200, 100}, {-30, 100}, {0, 100}},
        {"beyond right edge", desk, {200, 100}, {900, 100}, {800, 100}},
        {"above desktop", desk, {200, 100}, {10, -5}, {10, 0}},
        {"bottom keeps reserve", desk, {200, 100}, {10, 700}, {10, 800 - 50 - 100}},
        {"wider than desktop ends on right edge", desk, {1200, 100}, {-10, 0}, {-200, 0}},
        {"second monitor on the left", QRect(-1000, 0, 2000, 800), {200, 100}, {-1100, 0}, {-1000, 0}},
    };
    for (const PositionCase &c : cases)
        EXPECT_EQ(TPopupForm::AdjustPopupPosition(c.desktop, c.client, 50, c.wanted.x(), c.wanted.y()), c.expected)
            << c.name;
}

class PopupTest : public ::testing::Test {
protected:
    // Pending deletes are run here so that none is left over for the next test.
    void TearDown() override
    {
        delete owner;
        flushDeletes();
    }
    QWidget *owner = new QWidget;
};

TEST_F(PopupTest, LosingActivationClosesAndFreesANonModalPopupAfterItsCloseEvent)
{
    owner->show();
    // A QPointer turns null when its object is destroyed, which is how the tests see that a popup
    // has freed itself.
    QPointer<TPopupForm> popup = new TPopupForm(owner);
    QObject *closedSender = nullptr;
    bool aliveInEvent = false;
    // The handler looks at the popup while the close event runs. Code in such a handler may still
    // use the sender, so freeing must come later.
    popup->SetFormCloseEvent([&](QObject *sender) {
        closedSender = sender;
        aliveInEvent = !popup.isNull();
    });
    popup->Popup(10, 10);
    EXPECT_TRUE(popup->ParentFormHooked());
    EXPECT_EQ(popup->ParentForm(), owner);
    // Kept because the QPointer is null by the time the sender is checked. This copy is only
    // compared and must not be dereferenced after the flush.
    TPopupForm *raw = popup;

    // Sent by hand, so the test does not depend on the window system really moving the activation.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(popup, &deactivate);
    flushDeletes();

    EXPECT_EQ(closedSender, raw);
    EXPECT_TRUE(aliveInEvent);
    EXPECT_TRUE(popup.isNull());
}

TEST_F(PopupTest, APopupWithoutCloseEventIsFreedToo)
{
    // No close handler is set, so freeing must not depend on one being there.
    QPointer<TPopupForm> popup = new TPopupForm(owner);
    popup->Show();
    popup->close();
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
}

// Plain Enter passes the text on and closes, Escape closes without passing it on, and Ctrl+Enter
// does neither.
TEST_F(PopupTest, EditFormEnterHandsTheTextOverOnceEscapeAndCtrlEnterDoNot)
{
    struct KeyCase {
        int key;
        Qt::KeyboardModifiers mods;
        int expectedCalls;
        bool expectClosed;
    };
    const KeyCase cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 1, true},
        {Qt::Key_Escape, Qt::NoModifier, 0, true},
        {Qt::Key_Return, Qt::ControlModifier, 0, false},
    };
    for (const KeyCase &c : cases) {
        QPointer<TEditForm> form = new TEditForm(owner);
        int calls = 0;
        QString got;
        form->edValue->setText(QStringLiteral("new name"));
        form->SetEditStringEvent([&](QObject *sender, const QString &value) {
            // The edit form passes a null sender with this event, unlike the tree form, which
            // passes itself. Handlers cannot find the form through it.
            EXPECT_EQ(sender, nullptr);
            ++calls;
            got = value;
        });
        form->Show();
        pressKey(form->edValue, c.key, c.mods);
        // This may free the form, so only the captured values and the QPointer are read
        // afterwards.
        flushDeletes();
        EXPECT_EQ(calls, c.expectedCalls) << c.key;
        if (c.expectedCalls) {
            EXPECT_EQ(got, QStringLiteral("new name"));
        }
        EXPECT_EQ(form.isNull(), c.expectClosed) << c.key;
        // Needed for Ctrl+Enter, which leaves the form open. In the other cases the pointer is
        // null and the delete does nothing.
        delete form.data();
    }
}

TEST_F(PopupTest, ReadOnlyMemoShowsOneButtonAndClosesOnEscapeOnly)
{
    QPointer<TReadOnlyMemoForm> form = new TReadOnlyMemoForm(owner);
    // isVisible() is false for the children of a window not yet shown, so the button checks need
    // this first.
    form->Show();
    EXPECT_TRUE(form->meValue->isReadOnly());
    EXPECT_FALSE(form->btCancel->isVisible());
    EXPECT_TRUE(form->btOK->isVisible());
    pressKey(form->meValue, Qt::Key_Return);
    flushDeletes();
    // An assertion that stops the test, since the next key press dereferences the form.
    ASSERT_FALSE(form.isNull());
    pressKey(form->meValue, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(form.isNull());
}

class TreeFormTest : public PopupTest {
protected:
    // The tests never delete the items made here; after AddNode they leave them to the form.
    static TPopupEditVTItemNodeObject *Item(const QString &name, int value,
                                            TPopupEditVTItemType type = peitText, bool canSelect = true)
    {
        auto *item = new TPopupEditVTItemNodeObject;
        item->Name = name;
        item->Value = value;
        item->ItemType = type;
        item->CanSelect = canSelect;
        return item;
    }
};

TEST_F(TreeFormTest, TitlesAndSeparatorsCanNeitherBeSelectedNorPicked)
{
    QPointer<TVirtualTreeForm> form = new TVirtualTreeForm(owner);
    QTreeWidgetItem *title = form->AddNode(Item(QStringLiteral("Fields"), 1, peitTitle, false));
    QTreeWidgetItem *separator = form->AddNode(Item(QString(), 2, peitSeparator, false));
    form->AddNode(Item(QStringLiteral("name"), 3));
    int picks = 0;
    form->SetSelectObjectEvent([&](QObject *, TVTItemNodeObject *) { ++picks; });
    form->Popup(0, 0);

    // Selecting a title or a separator is refused silently and leaves no selected node. Enter then
    // has nothing to pick but still closes the form.
    form->SelectNode(title);
    EXPECT_EQ(form->SelectedNode(), nullptr);
    form->SelectNode(separator);
    EXPECT_EQ(form->SelectedNode(), nullptr);
    pressKey(form->vtValue, Qt::Key_Return);
    flushDeletes();
    EXPECT_EQ(picks, 0);
    EXPECT_TRUE(form.isNull());
}

TEST_F(TreeFormTest, EnterPicksTheSelectedItemOnce)
{
    QPointer<TVirtualTreeForm> form = new TVirtualTreeForm(owner);
    form->AddNode(Item(QStringLiteral("id"), 0));
    QTreeWidgetItem *name = form->AddNode(Item(QStringLiteral("name"), 1));
    int pickedValue = -1;
    QObject *pickedSender = nullptr;
    form->SetSelectObjectEvent([&](QObject *sender, TVTItemNodeObject *field) {
        pickedSender = sender;
        // The event hands over the base type. The cast holds because the nodes of this form were
        // all built by Item().
        pickedValue = static_cast<TPopupEditVTItemNodeObject *>(field)->Value;
    });
    form->Popup(0, 0);
    // The second item is chosen on purpose: picking the first by mistake would give 0, and no pick
    // at all would leave -1.
    form->SelectNode(name);
    TVirtualTreeForm *raw = form;
    pressKey(form->vtValue, Qt::Key_Return);
    flushDeletes();
    EXPECT_EQ(pickedValue, 1);
    EXPECT_EQ(pickedSender, raw);
    EXPECT_TRUE(form.isNull());
}

TEST_F(TreeFormTest, FilteringKeepsTitlesAndSeparatorsAndIgnoresCase)
{
    auto *form = new TVirtualTreeForm(owner);
    QTreeWidgetItem *title = form->AddNode(Item(QStringLiteral("Fields"), 0, peitTitle, false));
    QTreeWidgetItem *separator = form->AddNode(Item(QString(), 0, peitSeparator, false));
    QTreeWidgetItem *name = form->AddNode(Item(QStringLiteral("CustomerName"), 1));
    QTreeWidgetItem *age = form->AddNode(Item(QStringLiteral("age"), 2));
    // The filter matches part of a name, so "name" finds "CustomerName". The title "Fields" does
    // not contain it and stays visible only because of its type.
    form->ApplyTextFilter(QStringLiteral("name"));
    EXPECT_FALSE(title->isHidden());
    EXPECT_FALSE(separator->isHidden());
    EXPECT_FALSE(name->isHidden());
    EXPECT_TRUE(age->isHidden());
    delete form;
}

TEST_F(TreeFormTest, SizeFollowsTheItemsWithinBoundsAndTheRestoredSizeWins)
{
    {
        auto *form = new TVirtualTreeForm(owner);
        // Forty rows of 200 wide letters exceed the limit in both directions, so width and height
        // both stop at the scaled 300.
        for (int i = 0; i < 40; ++i)
            form->AddNode(Item(QString(200, QLatin1Char('W')), i));
        form->FitSizeToItems();
        EXPECT_EQ(form->width(), form->GetScaledValue(300));
        EXPECT_EQ(form->height(), form->GetScaledValue(300));
        delete form;
    }
    {
        auto *form = new TVirtualTreeForm(owner);
        form->AddNode(Item(QStringLiteral("a"), 0));
        // One short item needs less than the lower bounds, so the form takes the scaled 200 by
        // 150, which is also its minimum size.
        form->FitSizeToItems();
        EXPECT_EQ(form->width(), form->GetScaledValue(200));
        EXPECT_EQ(form->height(), form->GetScaledValue(150));
        EXPECT_EQ(form->minimumSize(), QSize(form->GetScaledValue(200), form->GetScaledValue(150)));
        delete form;
    }
    {
        auto *form = new TVirtualTreeForm(owner);
        form->AddNode(Item(QStringLiteral("a"), 0));
        // Must be set before the fit. Both sides are above the unscaled limit of 300, showing that
        // a restored size is taken as it is and not cut to the bounds used for items.
        form->SetFormRestoreSize(QSize(420, 380));
        form->FitSizeToItems();
        EXPECT_EQ(form->size(), QSize(420, 380));
        delete form;
    }
}

// A concrete box over a plain item list, for the base's behaviour.
class TTestBox : public TCustomBox
{
public:
    // The base works through a pointer to its items, so it sees whatever Add() puts in the list
    // later. The box owns them and deletes them in its destructor.
    explicit TTestBox(QWidget *owner) : TCustomBox(owner) { FItems = &Items; }
    ~TTestBox() override { qDeleteAll(Items); }
    QList<TBoxItem *> Items;
    int changes = 0;
    int afterApplies = 0;
    int toggles = 0;
    void Add(const QString &name)
    {
        auto *item = new TBoxItem;
        item->FieldName = name;
        Items.append(item);
    }
    int GetPageItemCount() const override { return 5; }
    // Index and current item change together, and an index outside the list gives a null item.
    // With two items, index 2 is stored but has no current item.
    void SetItemIndex(int Value) override
    {
        FItemIndex = Value;
        FCurrentItem = Value >= 0 && Value < Items.size() ? Items[Value] : nullptr;
    }
    void SetXIndex(int Value) override { FXIndex = Value; }
    // The first 16 pixels are part 0 and the rest is part 1. The mouse test clicks at x = 5, which
    // is in part 0.
    int ItemPartAt(const QPoint &Point) const override { return Point.x() < 16 ? 0 : 1; }
    void DrawItem(QPainter &, int, const QRect &) override {}
    void FirstCommandClick(QObject *) override {}
    void AfterApply() override { ++afterApplies; }
    void ClearItem(QObject *) override {}
    void Change() override { ++changes; }
    // This setter and the next let tests put the base into a state directly, without going through
    // user actions.
    void SetModified(bool value) { FModified = value; }
    void SetSpaceCount(int value) { FSpaceCount = value; }
};

TEST_F(PopupTest, BoxTopIndexIsClampedAndIgnoredWithoutItems)
{
    TTestBox box(owner);
    // With no items the request for 3 is dropped and the index stays 0.
    box.SetTopIndex(3);
    EXPECT_EQ(box.TopIndex(), 0);
    for (int i = 0; i < 10; ++i)
        box.Add(QString::number(i));
    box.SetSpaceCount(4);
    // With ten items and a space count of 4 the highest top index is 6, so 100 becomes 6 and -5
    // becomes 0.
    box.SetTopIndex(100);
    EXPECT_EQ(box.TopIndex(), 6);
    box.SetTopIndex(-5);
    EXPECT_EQ(box.TopIndex(), 0);
}

TEST_F(PopupTest, BoxApplyNeedsBothHandlerAndChanges)
{
    TTestBox box(owner);
    box.SetModified(true);
    // With no handler nothing is applied, and the modified flag stays set so that the change is
    // not taken as saved.
    box.Apply(&box, true, true);
    EXPECT_EQ(box.afterApplies, 0);
    EXPECT_TRUE(box.Modified());

    int applied = 0;
    bool chain = false;
    box.OnApply = [&](QObject *, bool needChain) {
        ++applied;
        chain = needChain;
    };
    // The first attempt left the flag set, so it is cleared to test a handler without changes.
    box.SetModified(false);
    box.Apply(&box, true, true);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(box.afterApplies, 0);

    box.SetModified(true);
    box.Apply(&box, true, true);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(chain);
    EXPECT_EQ(box.afterApplies, 1);
    EXPECT_FALSE(box.Modified());
}

TEST_F(PopupTest, BoxMovesTheCurrentItemButNotPastTheEnds)
{
    TTestBox box(owner);
    box.Add(QStringLiteral("a"));
    box.Add(QStringLiteral("b"));
    box.Add(QStringLiteral("c"));
    box.SetItemIndex(0);
    box.MoveCurrentItem(-1);
    EXPECT_EQ(box.Items[0]->FieldName, QStringLiteral("a"));
    box.SetItemIndex(2);
    box.MoveCurrentItem(1);
    EXPECT_EQ(box.Items[2]->FieldName, QStringLiteral("c"));
    box.SetItemIndex(0);
    // Moving a down from 0 gives b, a, c, and the index follows it to 1.
    box.MoveCurrentItem(1);
    EXPECT_EQ(box.Items[1]->FieldName, QStringLiteral("a"));
    EXPECT_EQ(box.ItemIndex(), 1);
}

TEST_F(PopupTest, BoxRightClickSelectsWithoutToggling)
{
    TTestBox box(owner);
    box.resize(200, 200);
    box.Add(QStringLiteral("a"));
    box.Add(QStringLiteral("b"));
    // Two pixels below the top of the second row, as the list is not scrolled.
    const int y = box.ItemHeight() + 2;
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, y), QPointF(5, y), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // Mouse events of a scroll area arrive at its viewport, so sending them to the box itself
    // would miss the usual path.
    QCoreApplication::sendEvent(box.viewport(), &right);
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_TRUE(box.Items[1]->Checked);
    EXPECT_EQ(box.XIndex(), 1);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, y), QPointF(5, y), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &left);
    EXPECT_FALSE(box.Items[1]->Checked);
    // A single change for both clicks shows that the right click selected the row without
    // reporting a change.
    EXPECT_EQ(box.changes, 1);
}

TEST_F(PopupTest, BoxWithoutCommandTextsHasNoCommandArea)
{
    TTestBox box(owner);
    box.resize(200, 200);
    box.Add(QStringLiteral("a"));
    box.SetSpaceCount(5);
    // The command row follows the single item.
    const QPoint onCommandRow(1, box.ItemHeight() + 1);
    EXPECT_FALSE(box.CommandAreaHit(onCommandRow, TCustomBox::bcFirst));
    // The index equals the item count, one past the last item. Callers must check the range before
    // using it on the list.
    EXPECT_EQ(box.ItemIndexAt(onCommandRow), 1);
}
