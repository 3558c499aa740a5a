// The panel frame over real description trees: the factory's kind table, the
// handle map across prepareShow, the change timer and the safe password.
#include "ClientDataSetISO.h"
#include "ControlFrame.h"
#include "ZelmoraGrid.h"
#include "PanelTestSupport.h"

#include <QTest>

#include <functional>
#include <map>

namespace {

using namespace paneltest;

class ControlFrameTest : public PanelTest {};

using KindCheck = std::function<bool(QWidget *)>;
template <class T> KindCheck Is()
{
    return [](QWidget *w) { return dynamic_cast<T *>(w) != nullptr; };
}

struct KindCase {
    qint32 kind;
    KindCheck check; // empty: no control
};

TEST_F(ControlFrameTest, FactoryMakesOneControlClassPerKindAndNoneForTheRest)
{
    const KindCase cases[] = {
        {ControlKindPanel, Is<TControlPanel>()},
        {ControlKindSection, Is<TControlSection>()},
        {ControlKindScrollBox, Is<TControlScrollBox>()},
        {ControlKindSpace, Is<TControlSpace>()},
        {ControlKindLabel, Is<TControlLabel>()},
        {ControlKindComboBox, [](QWidget *w) {
             return dynamic_cast<TControlComboBox *>(w) && !dynamic_cast<TControlAdvancedComboBox *>(w);
         }},
        {ControlKindAdvancedComboBox, Is<TControlAdvancedComboBox>()},
        {ControlKindEdit, Is<TControlEdit>()},
        {ControlKindPasswordEdit, Is<TControlPasswordEdit>()},
        {ControlKindMemo, Is<TControlMemo>()},
        {ControlKindCheckBox, Is<TControlCheckBox>()},
        {ControlKindRadioButton, Is<TControlRadioButton>()},
        {ControlKindColorPicker, Is<TControlColorPicker>()},
        {ControlKindSpinEdit, Is<TControlSpinEdit>()},
        {ControlKindSlider, Is<TControlSlider>()},
        {ControlKindButton, Is<TControlButton>()},
        {ControlKindTextLink, Is<TControlTextLink>()},
        {ControlKindImage, Is<TControlImage>()},
        {ControlKindItemPicker, Is<TControlItemPicker>()},
        {ControlKindListBox, Is<TControlListBox>()},
        {ControlKindSpeedButton, Is<TControlSpeedButton>()},
        {ControlKindPngSpeedButton, Is<TControlPngSpeedButton>()},
        {ControlKindTabularViewColumnHeader, {}},
        {ControlKindTabularViewRow, {}},
        {ControlKindTabularView, Is<TControlTabularView>()},
        {ControlKindGridViewColumnHeader, {}},
        {ControlKindGridViewRow, {}},
        {ControlKindGridView, Is<TControlGridView>()},
        {28, {}},
        {40, {}},
    };
    // Every use a container takes for a child ends again when no control
    // comes of it.
    static std::map<void *, int> uses;
    uses.clear();
    EntrySwap begin(kor::controlBeginUse, +[](void *, void *, void *object) { ++uses[object]; });
    EntrySwap end(kor::controlEndUse, +[](void *, void *, void *object) { --uses[object]; });

    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.kind);
        void *form = NewForm(ControlKindPanel);
        void *child = Add(form, Root(form), c.kind);
        ASSERT_NE(child, nullptr);
        TControlFrame frame(nullptr);
        frame.prepareShow(Root(form));
        QWidget *control = frame.findControl(child);
        if (c.check) {
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(c.check(control));
            EXPECT_EQ(uses[child], 1);
        } else {
            EXPECT_EQ(control, nullptr);
            EXPECT_EQ(uses[child], 0);
        }
    }
}

namespace {
QStringList loggedWarnings;
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        loggedWarnings.append(text);
}
} // namespace

TEST_F(ControlFrameTest, DescriptionOfUnknownKindIsSkippedWithOneLogLineAndTheRestIsShown)
{
    void *form = NewForm(ControlKindScrollBox);
    void *before = Add(form, Root(form), ControlKindEdit);
    void *unknown = Add(form, Root(form), 40);
    void *after = Add(form, Root(form), ControlKindCheckBox);
    loggedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    TControlFrame frame(nullptr);
    frame.resize(300, 400);
    frame.prepareShow(Root(form));
    // A refresh of the whole panel meets the description again.
    frame.refreshControl(Root(form), frame.findControl(Root(form)), true, true);
    qInstallMessageHandler(previous);

    EXPECT_EQ(frame.findControl(unknown), nullptr);
    EXPECT_NE(frame.findControl(before), nullptr);
    EXPECT_NE(frame.findControl(after), nullptr);
    const QStringList told = loggedWarnings.filter(QStringLiteral("unknown control kind 40"));
    EXPECT_EQ(told.size(), 1) << loggedWarnings.join('\n').toStdString();
}

TEST_F(ControlFrameTest, SecondPrepareShowMapsOnlyTheNewTreeAndEndsEveryOldUseOnce)
{
    auto build = [&] {
        void *form = NewForm(ControlKindScrollBox);
        void *section = Add(form, Root(form), ControlKindSection);
        return std::vector<void *>{Root(form), section, Add(form, section, ControlKindEdit),
                                   Add(form, section, ControlKindCheckBox), Add(form, Root(form), ControlKindLabel)};
    };
    const std::vector<void *> first = build();
    const std::vector<void *> second = build();

    static std::map<void *, int> ends;
    ends.clear();
    static decltype(kor::controlEndUse) realEnd;
    realEnd = kor::controlEndUse;
    EntrySwap end(kor::controlEndUse, +[](void *context, void *service, void *object) {
        ++ends[object];
        realEnd(context, service, object);
    });

    TControlFrame frame(nullptr);
    frame.prepareShow(first.front());
    for (void *handle : first)
        ASSERT_NE(frame.findControl(handle), nullptr);
    EXPECT_TRUE(ends.empty());

    frame.prepareShow(second.front());
    for (void *handle : first) {
        EXPECT_EQ(frame.findControl(handle), nullptr);
        EXPECT_EQ(ends[handle], 1);
    }
    for (void *handle : second) {
        EXPECT_NE(frame.findControl(handle), nullptr);
        EXPECT_EQ(ends[handle], 0);
    }
}

// ---- The change timer ----------------------------------------------------------

class ChangeTimerTest : public ControlFrameTest {
protected:
    void SetUp() override
    {
        ControlFrameTest::SetUp();
        form = NewForm(ControlKindPanel);
        first = Add(form, Root(form), ControlKindEdit);
        second = Add(form, Root(form), ControlKindEdit);
    }
    void SetInterval(void *edit, quint32 interval)
    {
        Write<TCMControlEdit>(edit, [&](TCMControlEdit &v) { v.setChangeInterval(interval); });
    }
    TControlEdit *EditOf(TControlFrame &frame, void *handle)
    {
        return dynamic_cast<TControlEdit *>(frame.findControl(handle));
    }
    QString TextOf(void *edit)
    {
        return Read<TCMControlEdit>(edit, [](TCMControlEdit &v) { return v.Text(); });
    }

    void *form = nullptr;
    void *first = nullptr;
    void *second = nullptr;
};

struct TimerCase {
    const char *name;
    quint32 interval;
    int waitMs;
    int changesAfterWait;
    int changesAfterFlush;
};

TEST_F(ChangeTimerTest, AnEditReachesTheCoreLibraryAsItsIntervalSays)
{
    const TimerCase cases[] = {
        {"at once, per key", 0, 0, 2, 2},
        {"after the pause", 150, 400, 1, 1},
        {"not before the pause", 5000, 100, 0, 1},
        {"only when flushed", ChangeWaitsForFlush, 300, 0, 1},
    };
    for (const TimerCase &c : cases) {
        SCOPED_TRACE(c.name);
        void *edit = Add(form, Root(form), ControlKindEdit);
        SetInterval(edit, c.interval);
        TControlFrame frame(nullptr);
        frame.prepareShow(Root(form));
        QTest::keyClicks(EditOf(frame, edit), "ab");
        if (c.waitMs)
            QTest::qWait(c.waitMs);
        EXPECT_EQ(Changes(form, edit), c.changesAfterWait);
        // Flushing delivers what still waits, once.
        frame.postPendingChanges();
        EXPECT_EQ(Changes(form, edit), c.changesAfterFlush);
        EXPECT_EQ(TextOf(edit), "ab");
        EXPECT_FALSE(frame.ControlChangePending());
    }
}

TEST_F(ChangeTimerTest, AnotherControlsEditDeliversThePendingOneFirst)
{
    SetInterval(first, 5000);
    SetInterval(second, 5000);
    TControlFrame frame(nullptr);
    frame.prepareShow(Root(form));

    QTest::keyClicks(EditOf(frame, first), "x");
    QTest::keyClicks(EditOf(frame, first), "y");
    EXPECT_EQ(Changes(form, first), 0);
    QTest::keyClicks(EditOf(frame, second), "z");
    EXPECT_EQ(Changes(form, first), 1);
    EXPECT_EQ(TextOf(first), "xy");
    EXPECT_EQ(Changes(form, second), 0);
    EXPECT_TRUE(frame.ControlChangePending());
}

TEST_F(ChangeTimerTest, ARefreshFlushesThePendingEditBeforeOverwriting)
{
    SetInterval(first, ChangeWaitsForFlush);
    TControlFrame frame(nullptr);
    frame.prepareShow(Root(form));
    QTest::keyClicks(EditOf(frame, first), "kept");
    frame.refreshControl(first, frame.findControl(first), true, true);
    EXPECT_EQ(Changes(form, first), 1);
    EXPECT_EQ(EditOf(frame, first)->text(), "kept");
}

// A refresh that comes while the window around the panel is disabled (a
// busy page, say) leaves the control to follow that window: once it is
// enabled again, so is the control, and typing reaches it.
TEST_F(ChangeTimerTest, ARefreshWhileTheWindowIsDisabledLeavesTheControlEnabledAfterwards)
{
    SetInterval(first, 0);
    QWidget host;
    auto *frame = new TControlFrame(&host);
    frame->prepareShow(Root(form));
    host.setEnabled(false);
    frame->refreshControl(first, frame->findControl(first), true, true);
    EXPECT_FALSE(EditOf(*frame, first)->isEnabled()) << "a disabled window disables the panel";
    EXPECT_FALSE(EditOf(*frame, first)->testAttribute(Qt::WA_ForceDisabled))
        << "the control is disabled through its window, not on its own";
    host.setEnabled(true);
    EXPECT_TRUE(EditOf(*frame, first)->isEnabled());
    QTest::keyClicks(EditOf(*frame, first), "ok");
    EXPECT_EQ(TextOf(first), "ok");
}

// ---- The sample panel ------------------------------------------------------------------

TEST_F(ControlFrameTest, PasswordEditNeverShowsASavedPassword)
{
    void *form = Fixtures().createSampleForm(facade.FCCHandle);
    forms.push_back(form);
    TControlFrame frame(nullptr);
    frame.prepareShow(Root(form));

    TControlPasswordEdit *password = FindControl<TControlPasswordEdit>(frame);
    ASSERT_NE(password, nullptr);
    void *handle = password->handle();
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(password->placeholderText(), TControlPasswordEdit::SavedPasswordPlaceholder());
    EXPECT_FALSE(password->RevealAction()->isEnabled());
    password->RevealAction()->setChecked(true);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    // The first key starts a new password, which may then be revealed.
    QTest::keyClicks(password, "new");
    EXPECT_EQ(password->text(), "new");
    EXPECT_TRUE(password->RevealAction()->isEnabled());
    frame.postPendingChanges();
    EXPECT_EQ(Read<TCMControlPasswordEdit>(handle, [](TCMControlPasswordEdit &v) { return v.Text(); }), "new");
    EXPECT_FALSE(Read<TCMControlPasswordEdit>(handle, [](TCMControlPasswordEdit &v) { return v.TextIsSavedPassword(); }));
}

TEST_F(ControlFrameTest, SamplePanelShowsItsValuesAndReportsClicks)
{
    void *form = Fixtures().createSampleForm(facade.FCCHandle);
    forms.push_back(form);
    TControlFrame frame(nullptr);
    frame.resize(400, 600);
    frame.prepareShow(Root(form));

    auto *edit = FindControl<TControlEdit>(frame);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "localhost");
    auto *combo = FindControl<TControlComboBox>(frame);
    ASSERT_NE(combo, nullptr);
    // Its items and its value come with the fetch, which needs the thread
    // centre.
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->currentIndex(), -1);
    auto *grid = FindControl<TControlGridView>(frame);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Grid()->ColumnCount(), 2);
    EXPECT_EQ(grid->Dataset()->RecordCount(), 1);

    auto *button = FindControl<TControlButton>(frame);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(Fixtures().reactionCount(form, KorReactionClicked, button->handle()), 1);
}

TEST_F(ControlFrameTest, DisablingTheFrameDisablesEveryControl)
{
    void *form = Fixtures().createSampleForm(facade.FCCHandle);
    forms.push_back(form);
    TControlFrame frame(nullptr);
    frame.prepareShow(Root(form));
    frame.setEnabled(false);
    for (QWidget *control : {static_cast<QWidget *>(FindControl<TControlEdit>(frame)),
                             static_cast<QWidget *>(FindControl<TControlButton>(frame))})
        EXPECT_FALSE(control->isEnabled());
}

} // namespace
