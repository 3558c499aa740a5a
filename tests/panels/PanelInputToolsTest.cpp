// The panel's text-undo switch, the tools shown inside edits and memos,
// and the advanced combo box's items.
#include "ControlFrame.h"
#include "PanelFrameTestSupport.h"
#include "ZelmoraOptions.h"

#include "ResourcePictures.h"
#include "ThemeColors.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCursor>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>

namespace {

using namespace paneltest;

// Drives edits, memos and combo boxes inside a real frame and checks what they show and what they
// report back. A test describes a form through handles, lets a frame build the widgets from it,
// then acts as a user would with focus, keys, wheel or clicks. Results are read from the widgets,
// from the description, or from the changes and reactions counted for a handle. Tests that depend
// on focus must activate the frame first. The theme and the resource lookup are shared by the
// whole program, so tests that replace them put the old value back.
class PanelInputToolsTest : public PanelFrameTest {
protected:
    std::unique_ptr<TControlFrame> NewFrameWithUndo(void *form, bool enableUndo)
    {
        // The undo switch is set before prepareShow, so it is already in place when the form's
        // controls are prepared.
        auto frame = std::make_unique<TControlFrame>(nullptr);
        frame->setEnableTextUndo(enableUndo);
        frame->resize(400, 600);
        frame->prepareShow(Root(form));
        return frame;
    }
    void Activate(TControlFrame &frame)
    {
        frame.show();
        QApplication::setActiveWindow(&frame);
        // A widget gets keyboard focus only in an active window, so the wait has to come before
        // any setFocus. The method returns void because ASSERT_TRUE needs that; a failure here
        // ends this method, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
};

// ---- The undo switch ------------------------------------------------------------------------

TEST_F(PanelInputToolsTest, TypedTextCannotBeUndoneInsideTheFieldWhileThePanelTurnsUndoOff)
{
    const struct {
        const char *name;
        qint32 kind;
    } kinds[] = {{"edit", ControlKindEdit},
                 {"memo", ControlKindMemo},
                 {"suggestion list", ControlKindComboBox},
                 {"spin edit", ControlKindSpinEdit}};
    for (const auto &k : kinds) {
        for (bool enableUndo : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (enableUndo ? ", undo on" : ", undo off"));
            void *form = NewForm(ControlKindPanel);
            void *handle = Add(form, Root(form), k.kind);
            if (k.kind == ControlKindComboBox)
                Write<TCMControlComboBox>(handle, [](TCMControlComboBox &v) {
                    // A combo box has an inner line edit only while it is editable. This type is
                    // expected to make it so; otherwise lineEdit() gives null and the test stops
                    // at the check further down.
                    v.setSelectionsType(ControlComboBoxSelectionsTypeSuggested);
                });
            auto frame = NewFrameWithUndo(form, enableUndo);
            Activate(*frame);
            QWidget *control = frame->findControl(handle);
            ASSERT_NE(control, nullptr);
            // The widget that holds the text and its undo history: the control itself for the edit
            // and the memo, the inner line edit for the other two kinds.
            QWidget *typedInto = control;
            if (auto *combo = dynamic_cast<QComboBox *>(control))
                typedInto = combo->lineEdit();
            else if (dynamic_cast<TControlSpinEdit *>(control))
                typedInto = control->findChild<QLineEdit *>();
            ASSERT_NE(typedInto, nullptr);
            control->setFocus();
            // Selecting everything lets the typed text replace what the field starts with; a spin
            // edit showing 0 would otherwise not end up with exactly 42. The memo is no QLineEdit
            // and is skipped.
            if (auto *edit = qobject_cast<QLineEdit *>(typedInto))
                edit->selectAll();
            // The keys go to the outer control, though the text is read from the inner line edit,
            // so this also relies on the control passing them on.
            QTest::keyClicks(control, "42");

            bool undoable = false;
            QString text;
            if (auto *memo = dynamic_cast<TControlMemo *>(control)) {
                // A memo keeps its undo history in its document, while a line edit answers for
                // itself.
                undoable = memo->document()->isUndoAvailable();
                text = memo->toPlainText();
            } else {
                auto *edit = static_cast<QLineEdit *>(typedInto);
                undoable = edit->isUndoAvailable();
                text = edit->text();
            }
            EXPECT_EQ(undoable, enableUndo);
            // Emptying the buffer keeps the text and the cursor where they were.
            EXPECT_EQ(text, "42");
            frame->postPendingChanges();
            // At least one, because the test leaves open whether the two keystrokes are reported
            // together or one by one. Posting first makes sure that a change still held back is
            // counted.
            EXPECT_GE(Changes(form, handle), 1);
        }
    }
}

// ---- Marked lists ----------------------------------------------------------------------------

TEST_F(PanelInputToolsTest, AMarkedListShowsTheMarkOnItsFaceInEitherTheme)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    for (TZelmoraTheme theme : {themeWindows, themeDark}) {
        for (qint32 kind : {qint32(ControlKindComboBox), qint32(ControlKindAdvancedComboBox)}) {
            for (auto selections : {ControlComboBoxSelectionsTypeFixed, ControlComboBoxSelectionsTypeSuggested}) {
                SCOPED_TRACE(std::to_string(int(theme)) + " " + std::to_string(kind) + " " +
                             std::to_string(int(selections)));
                // The theme is set before the form and its frame are made, so the unmarked colours
                // read below already belong to it.
                ZelmoraOptions.ZelmoraTheme = theme;
                void *form = NewForm(ControlKindPanel);
                void *handle = Add(form, Root(form), kind);
                // Both kinds of list are written through the same TCMControlComboBox view.
                Write<TCMControlComboBox>(handle, [&](TCMControlComboBox &v) { v.setSelectionsType(selections); });
                auto frame = NewFrame(form);
                auto *list = dynamic_cast<QComboBox *>(frame->findControl(handle));
                // The same widget seen from another base class: the QComboBox side gives the
                // colours, the TPanelControl side takes the mark.
                auto *control = dynamic_cast<TPanelControl *>(frame->findControl(handle));
                ASSERT_TRUE(list && control);
                // The mark must change both the control's colour and the palette's button colour,
                // and taking it off must bring back exactly these two values.
                const TColor face = ControlColor(list);
                const QColor button = list->palette().color(QPalette::Button);
                control->setIsModified(true);
                EXPECT_NE(ControlColor(list), face);
                EXPECT_NE(list->palette().color(QPalette::Button), button);
                control->setIsModified(false);
                EXPECT_EQ(ControlColor(list), face);
                EXPECT_EQ(list->palette().color(QPalette::Button), button);
            }
        }
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

// ---- Tools inside the field --------------------------------------------------------------

TEST_F(PanelInputToolsTest, AnInsideToolShowsWhileItsFieldIsFocusedOrPointedAtAndAsksTheCoreLibrary)
{
    constexpr auto Picture = TCMControlImageType(98); // Parameter, a named picture
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into png, which must be complete before the lookup below captures
    // its copy.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const TResourceLookup saved = ResourceModuleLookup(TResourceModule::Resvista);
    // The lookup holds its own copy of the bytes, so it does not depend on this test's local
    // variable. It answers to one name and gives an empty array for others.
    SetResourceModuleLookup(TResourceModule::Resvista,
                            [png](const QByteArray &name) { return name == "CHARTS_PARAMETERS" ? png : QByteArray(); });
    // A destructor puts the old lookup back, so this also happens when an ASSERT leaves the test
    // early.
    struct Restore {
        TResourceLookup lookup;
        ~Restore() { SetResourceModuleLookup(TResourceModule::Resvista, lookup); }
    } restore{saved};
    void *form = NewForm(ControlKindPanel);
    void *edit = Add(form, Root(form), ControlKindEdit);
    void *memo = Add(form, Root(form), ControlKindMemo);
    void *other = Add(form, Root(form), ControlKindEdit);
    Write<TCMControlEdit>(edit, [&](TCMControlEdit &v) {
        v.setTool(ControlEditToolCustom);
        v.setToolPosition(ControlEditToolPositionInside);
        v.setToolImageType(Picture);
        v.setToolHint("Build the expression");
    });
    Write<TCMControlMemo>(memo, [&](TCMControlMemo &v) {
        v.setTool(ControlMemoToolCustom);
        v.setToolPosition(ControlMemoToolPositionInside);
        v.setToolImageType(Picture);
    });
    auto frame = NewFrame(form);
    Activate(*frame);
    auto *editControl = ControlOf<TControlEdit>(*frame, edit);
    auto *memoControl = ControlOf<TControlMemo>(*frame, memo);
    ASSERT_TRUE(editControl && memoControl);
    // The mouse leaves both fields for a spot away from them.
    QCursor::setPos(frame->mapToGlobal(QPoint(frame->width() - 5, frame->height() - 5)));
    // Leave events are sent by hand, so the fields take the mouse as gone without waiting for the
    // window system to report it.
    for (QWidget *field : {static_cast<QWidget *>(editControl), static_cast<QWidget *>(memoControl)}) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(field, &leave);
    }
    // The button beside the field stays hidden while the tool lies inside. isHidden() tells the
    // widget's own state, whatever its parents show.
    EXPECT_TRUE(editControl->FToolButton->isHidden());
    EXPECT_TRUE(memoControl->FToolButton->isHidden());

    struct Field {
        const char *name;
        QWidget *control;
        TInsideTool &tool;
        void *handle;
    } fields[] = {{"edit", editControl, editControl->FInsideTool, edit},
                  {"memo", memoControl, memoControl->FInsideTool, memo}};
    for (Field &f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.tool.Use);
        ASSERT_NE(f.tool.Panel, nullptr);
        EXPECT_FALSE(f.tool.Panel->FImage->pixmap().isNull());
        // Over the field's right end, inside it.
        EXPECT_TRUE(f.control->geometry().contains(f.tool.Panel->geometry()));
        EXPECT_GT(f.tool.Panel->geometry().center().x(), f.control->geometry().center().x());
        // Focus is first moved to a third field, which gives both passes the same start: neither
        // focus nor mouse on the field under test.
        frame->findControl(other)->setFocus();
        EXPECT_FALSE(f.tool.Panel->isVisible());

        f.control->setFocus();
        EXPECT_TRUE(f.tool.Panel->isVisible());
        frame->findControl(other)->setFocus();
        EXPECT_FALSE(f.tool.Panel->isVisible());

        // The panel is hidden again by now, so the click is sent directly to its image. It must
        // reach the core library once, under this field's handle.
        QTest::mouseClick(f.tool.Panel->FImage, Qt::LeftButton);
        EXPECT_EQ(Fixtures().reactionCount(form, KorReactionClicked, f.handle), 1);
    }
    EXPECT_EQ(editControl->FInsideTool.Panel->toolTip(), "Build the expression");

    // A tour hint pointing at the field shows its tool too.
    editControl->FIsShowingTourHint = true;
    // The flag is set directly, so the panel has to be brought up to date by hand. Focus is still
    // on the other field, which leaves the hint as the reason to show the tool.
    editControl->updateInsideToolButtonPanel();
    EXPECT_TRUE(editControl->FInsideTool.Panel->isVisible());

    // Moved beside the field, the tool leaves the inside.
    Write<TCMControlEdit>(edit, [](TCMControlEdit &v) {
        v.setToolPosition(ControlEditToolPositionRight);
        v.setToolImageType(ControlImageTypeNone);
    });
    frame->refreshControl(edit, editControl, true, false);
    EXPECT_FALSE(editControl->FInsideTool.Use);
    // The tour hint flag is still set, so the panel is hidden because the tool is no longer used
    // inside, and not for want of a reason to show it.
    EXPECT_FALSE(editControl->FInsideTool.Panel->isVisible());
    EXPECT_FALSE(editControl->FToolButton->isHidden());
}

// ---- The memo's wheel and hint -------------------------------------------------------------

TEST_F(PanelInputToolsTest, TheWheelScrollsAMemoOneLineOnlyWhileItsTextDoesNotFit)
{
    // A delta of 120 is one notch of a common wheel. Its sign is opposite to the scroll bar's:
    // -120 raises the value by 1, and 120 lowers it by 1.
    const struct {
        const char *name;
        int lines;
        int delta;
        bool taken;
        int moved;
    } cases[] = {
        {"fitting text", 1, -120, false, 0},
        {"overflowing text, down", 40, -120, true, 1},
        {"overflowing text, up", 40, 120, true, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindMemo);
        QStringList lines;
        for (int i = 1; i <= c.lines; ++i)
            lines << QStringLiteral("line %1").arg(i);
        Write<TCMControlMemo>(handle, [&](TCMControlMemo &v) { v.setText(lines.join(QLatin1Char('\n'))); });
        auto frame = NewFrame(form);
        frame->show();
        auto *memo = ControlOf<TControlMemo>(*frame, handle);
        ASSERT_NE(memo, nullptr);
        // Scrolling up needs room above, so that case starts at 5 and ends at 4; the downward one
        // goes from 0 to 1.
        memo->verticalScrollBar()->setValue(c.delta > 0 ? 5 : 0);
        const int before = memo->verticalScrollBar()->value();
        QWheelEvent wheel(QPointF(5, 5), memo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Qt events start out accepted. Clearing the flag makes it show whether the memo took the
        // wheel, since an event left unaccepted is passed on to the parent.
        wheel.setAccepted(false);
        QApplication::sendEvent(memo->viewport(), &wheel);
        EXPECT_EQ(wheel.isAccepted(), c.taken);
        EXPECT_EQ(memo->verticalScrollBar()->value() - before, c.moved);
    }
}

TEST_F(PanelInputToolsTest, AMemosHintShowsOnlyWhileItIsEditableEmptyAndUnfocused)
{
    void *form = NewForm(ControlKindPanel);
    void *editable = Add(form, Root(form), ControlKindMemo);
    void *readOnly = Add(form, Root(form), ControlKindMemo);
    void *other = Add(form, Root(form), ControlKindEdit);
    for (void *handle : {editable, readOnly})
        Write<TCMControlMemo>(handle, [&](TCMControlMemo &v) {
            v.SetStringProp(18, "Describe the figures"); // the placeholder
            // Both memos get the same hint and differ only in being read-only, so that alone must
            // account for the empty hint below.
            v.setReadOnly(handle == readOnly);
        });
    auto frame = NewFrame(form);
    Activate(*frame);
    auto *memo = ControlOf<TControlMemo>(*frame, editable);
    auto *shown = ControlOf<TControlMemo>(*frame, readOnly);
    ASSERT_TRUE(memo && shown);
    frame->findControl(other)->setFocus();
    EXPECT_EQ(memo->placeholderText(), "Describe the figures");
    EXPECT_TRUE(shown->placeholderText().isEmpty());
    memo->setFocus();
    EXPECT_TRUE(memo->placeholderText().isEmpty());
    // Nothing was typed, so the memo is still empty and losing focus must bring the hint back.
    frame->findControl(other)->setFocus();
    EXPECT_EQ(memo->placeholderText(), "Describe the figures");
}

// ---- The advanced combo box ---------------------------------------------------------------

struct ItemSpec {
    const char *text;
    quint32 level;
    bool selectable;
    bool separator;
    const char *hint;
};

class AdvancedComboTest : public PanelInputToolsTest {
protected:
    // An advanced combo box holding items made here, each item's handle its
    // position + 1.
    TControlAdvancedComboBox *Fill(TControlFrame &frame, void *handle, std::initializer_list<ItemSpec> specs)
    {
        auto *combo = ControlOf<TControlAdvancedComboBox>(frame, handle);
        if (!combo)
            return nullptr;
        // Items that came with the frame are dropped first, so positions and handles both count
        // from the start of the list.
        combo->clearItems();
        std::intptr_t next = 1;
        for (const ItemSpec &spec : specs) {
            auto item = std::make_unique<TCMControlAdvancedComboBoxItem>();
            // Counting from 1 keeps the first handle from being null. These are numbers and not
            // addresses, so the item's properties are put into its cache fields below.
            item->FCCHandle = reinterpret_cast<void *>(next++);
            item->IndentLevel_Cache = spec.level;
            item->Selectable_Cache = spec.selectable;
            item->IsSeparator_Cache = spec.separator;
            item->ItemHint_Cache = QString::fromUtf8(spec.hint);
            // The combo box takes over the item here; it must not be used through this pointer
            // afterwards.
            combo->addItem(QString::fromUtf8(spec.text), std::move(item));
        }
        return combo;
    }
};

TEST_F(AdvancedComboTest, ItemsAnswerFromTheirViewsAndSeparatorsAreThinCentredLines)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindAdvancedComboBox);
    auto frame = NewFrame(form);
    TControlAdvancedComboBox *combo = Fill(*frame, handle,
                                           {{"Sales", 0, true, false, ""},
                                            {"", 0, false, true, ""},
                                            {"Region", 1, true, false, "by country"},
                                            {"Archive", 0, false, false, ""}});
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 4);

    // The second argument is the proposed height: a separator replaces it with 8, an ordinary item
    // keeps the 20.
    EXPECT_EQ(combo->itemHeight(1, 20), 8);
    EXPECT_EQ(combo->itemHeight(0, 20), 20);
    // The callbacks change a proposal passed by reference. Starting from -1, which no item uses,
    // shows that the answer was really written.
    int level = -1;
    combo->OnGetIndentLevel(combo, combo->ItemObject(2), level);
    EXPECT_EQ(level, 1);
    QString hint;
    combo->OnGetCustomText(combo, combo->ItemObject(2), hint);
    EXPECT_EQ(hint, "by country");
    TColor colour = clBlack;
    combo->OnGetTextColor(combo, combo->ItemObject(3), colour);
    // Archive cannot be chosen, so its text turns to the shadow colour, while Sales below keeps
    // the proposed black.
    EXPECT_EQ(colour, clBtnShadow);
    colour = clBlack;
    combo->OnGetTextColor(combo, combo->ItemObject(0), colour);
    EXPECT_EQ(colour, clBlack);
    // Anything that is not one of the items keeps the proposal.
    level = 7;
    combo->OnGetIndentLevel(combo, nullptr, level);
    EXPECT_EQ(level, 7);

    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
        ZelmoraOptions.ZelmoraTheme = dark ? themeDark : themeWindows;
        QImage image(60, 8, QImage::Format_RGB32);
        // Magenta stands for unpainted pixels, so the last check can tell whether the delegate
        // filled the background.
        image.fill(Qt::magenta);
        {
            // The block ends the painter before the image's pixels are read. Painting through the
            // delegate needs no open list.
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 60, 8);
            combo->QComboBox::view()->itemDelegate()->paint(&painter, option, combo->model()->index(1, 0));
        }
        ZelmoraOptions.ZelmoraTheme = saved;
        const QColor line = TControlAdvancedComboBox::SeparatorLineColor(dark);
        // Row 4 is the middle of the 8 rows. With 2 pixels left free at either end of 60, the line
        // runs from 2 to 57, so 1 and 58 lie just outside it.
        EXPECT_EQ(image.pixelColor(30, 4), line);
        EXPECT_EQ(image.pixelColor(2, 4), line);
        EXPECT_NE(image.pixelColor(1, 4), line); // 2 pixels in from either end
        EXPECT_NE(image.pixelColor(58, 4), line);
        EXPECT_NE(image.pixelColor(30, 1), line);
        EXPECT_NE(image.pixelColor(30, 1), QColor(Qt::magenta)); // the background is filled
    }
}

TEST_F(AdvancedComboTest, AChoiceWritesTheItemsHandleAndAnItemThatCannotBeChosenIsRefused)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindAdvancedComboBox);
    Write<TCMControlComboBox>(handle, [](TCMControlComboBox &v) {
        v.setValueType(ControlComboBoxValueTypeInt);
        // 1 is the handle Fill gives to the first item, so the refresh below has to select index
        // 0.
        v.setIntValue(1);
    });
    auto frame = NewFrame(form);
    TControlAdvancedComboBox *combo =
        Fill(*frame, handle, {{"Sales", 0, true, false, ""}, {"Archive", 0, false, false, ""}, {"Region", 1, true, false, ""}});
    ASSERT_NE(combo, nullptr);
    frame->refreshControl(handle, combo, false, false);
    EXPECT_EQ(combo->currentIndex(), 0);
    // Showing the description's value is no choice of the user's, not even
    // after the combo box's pause.
    QTest::qWait(combo->TimerInterval() + 100);
    EXPECT_EQ(Changes(form, handle), 0);

    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
    // user, so the test emits it itself.
    emit combo->activated(2);
    EXPECT_EQ(Changes(form, handle), 1);
    // Index 2 carries handle 3, and that handle is what the description receives as its value,
    // with the item's text beside it.
    EXPECT_EQ(Read<TCMControlComboBox>(handle, [](TCMControlComboBox &v) { return v.IntValue(); }), 3);
    EXPECT_EQ(Read<TCMControlComboBox>(handle, [](TCMControlComboBox &v) { return v.StringValue(); }), "Region");

    // Archive at index 1 cannot be chosen: the selection must return to index 2, the value must
    // stay 3, and the count of changes must stay at 1.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(Changes(form, handle), 1);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(Read<TCMControlComboBox>(handle, [](TCMControlComboBox &v) { return v.IntValue(); }), 3);
}

} // namespace
