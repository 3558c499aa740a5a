// Tour hints of panel controls: made at the next idle moment, closed for
// good by the user's click, never made again once shown, and dropped with
// their control.
#include "ControlFrame.h"
#include "HintPopover.h"
#include "HintPopoverManager.h"
#include "PanelControls.h"
#include "PanelTestSupport.h"
#include "ResourcePictures.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using namespace paneltest;

// Follows a tour hint from the ID in a control's description to the popover on screen. While a
// frame is prepared it asks OnTourHintObtainInfo about each ID; an info makes a pending hint, null
// makes none. At an idle moment the pending hint moves into the manager's caches, where the tests
// look for it. The frame therefore needs its manager and its callback before prepareShow. That a
// hint was shown is remembered under this key and a value name, so tests and rounds must not share
// both the name and the settings directory.
const QString HintKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace");

// Gives each test an empty settings directory, since googletest makes a new fixture object per
// test; a hint shown in one test cannot suppress the same hint in another.
class PanelTourHintTest : public PanelTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        // Set before the base class sets up, so that settings read from then on come from the
        // temporary directory; TearDown undoes the two in reverse order.
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        PanelTest::SetUp();
    }
    void TearDown() override
    {
        PanelTest::TearDown();
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }
    // Makes a frame that knows one hint, NameHint. The callback captures the fixture, so the frame
    // must not outlive the test.
    std::unique_ptr<TControlFrame> NewFrame(void *form)
    {
        auto frame = std::make_unique<TControlFrame>(nullptr);
        frame->resize(400, 300);
        frame->HintPopoverManager = &manager;
        frame->OnTourHintObtainInfo = [this](const QString &id) -> THintPopoverInfo * {
            // The ID is noted before the decision, so asked also lists the IDs that get no hint.
            asked << id;
            if (id != QLatin1String("NameHint"))
                return nullptr;
            auto *info = new THintPopoverInfo;
            info->Caption = QStringLiteral("Name your dashboard");
            info->RegistryKey = HintKey;
            info->RegistryValueName = QStringLiteral("DashboardNameTourHint");
            return info;
        };
        frame->prepareShow(Root(form));
        frame->show();
        return frame;
    }
    // Returns the form and hands the edit's handle out through the parameter. The memo carries an
    // ID the callback does not know, which covers the path where null comes back.
    void *FormWithHintedEdit(void **edit)
    {
        void *form = NewForm(ControlKindScrollBox);
        *edit = Add(form, Root(form), ControlKindEdit);
        void *plain = Add(form, Root(form), ControlKindMemo);
        Write<TCMControlEdit>(*edit, [](TCMControlEdit &v) { v.setTourHintID("NameHint"); });
        Write<TCMControlMemo>(plain, [](TCMControlMemo &v) { v.setTourHintID("Unknown"); });
        return form;
    }

    QTemporaryDir settings;
    // Frames keep a pointer to it; as a member it outlives the frames, which are locals of the
    // tests.
    THintPopoverManager manager;
    QStringList asked;
};

TEST_F(PanelTourHintTest, AHintComesAtTheNextIdleMomentAndTheUsersClickClosesItForGood)
{
    void *handle = nullptr;
    void *form = FormWithHintedEdit(&handle);
    auto frame = NewFrame(form);
    auto *edit = dynamic_cast<TControlEdit *>(frame->findControl(handle));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(asked.contains("NameHint"));
    EXPECT_TRUE(asked.contains("Unknown"));
    // Two IDs were asked about but only one got an info. The hint merely waits so far, so the
    // manager has nothing yet.
    EXPECT_EQ(frame->PendingTourHintCount(), 1);
    EXPECT_TRUE(manager.Caches().isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->PendingTourHintCount() == 0; }, 20000));
    ASSERT_EQ(manager.Caches().size(), 1);
    EXPECT_EQ(manager.Caches().first().OwnerControl, edit);
    EXPECT_TRUE(edit->FIsShowingTourHint);

    // The click goes to the control, not to the hint, and still closes it: the manager's entry and
    // the control's own flag go together.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(manager.Caches().isEmpty());
    EXPECT_FALSE(edit->FIsShowingTourHint);

    // Shown once, it is not made again for a new panel.
    frame.reset();
    // The form is the same, so the old handle finds the edit's successor in the new frame, and the
    // settings directory still holds what the first showing left there.
    auto again = NewFrame(form);
    auto *second = dynamic_cast<TControlEdit *>(again->findControl(handle));
    ASSERT_NE(second, nullptr);
    // The idle check is called directly, so the missing hint is proved without waiting for an idle
    // moment.
    again->appIdleCheck();
    EXPECT_TRUE(manager.Caches().isEmpty());
    EXPECT_FALSE(second->FIsShowingTourHint);
}

TEST_F(PanelTourHintTest, AHintOnTheLeftOfACaptionedInputCoversNeitherTheInputNorItsCaption)
{
    void *form = NewForm(ControlKindScrollBox);
    void *handle = Add(form, Root(form), ControlKindEdit);
    Write<TCMControlEdit>(handle, [](TCMControlEdit &v) {
        v.setTourHintID("NameHint");
        v.setDescription("Title");
        v.setDescriptionPosition(ControlInputDescriptionPositionLeft);
    });
    auto frame = std::make_unique<TControlFrame>(nullptr);
    frame->resize(400, 300);
    frame->HintPopoverManager = &manager;
    frame->OnTourHintObtainInfo = [](const QString &) -> THintPopoverInfo * {
        auto *info = new THintPopoverInfo;
        info->Caption = QStringLiteral("Parameters can be used here");
        // The shared NewFrame sets no position, so this test makes its own frame with a hint that
        // asks for the left side.
        info->Position = popoLeft;
        info->RegistryKey = HintKey;
        info->RegistryValueName = QStringLiteral("CaptionedTourHint");
        return info;
    };
    frame->prepareShow(Root(form));
    // Leaves room on the screen to the left of the edit, where the hint has to stand.
    frame->move(600, 200);
    frame->show();
    auto *edit = dynamic_cast<TControlEdit *>(frame->findControl(handle));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->FDescriptionLabel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Caches().size() == 1; }, 20000));
    THintPopover *hint = manager.Caches().first().HintPopoverForm;
    ASSERT_NE(hint, nullptr);
    // The label and the hint belong to different windows, so the label's rect is taken to screen
    // coordinates, in which frameGeometry of a window is given as well.
    const QRect caption(edit->FDescriptionLabel->mapToGlobal(QPoint(0, 0)), edit->FDescriptionLabel->size());
    EXPECT_LE(hint->frameGeometry().right(), caption.left()) << "the hint stands left of the caption";
}

TEST_F(PanelTourHintTest, AControlRebuiltBeforeTheIdleMomentLosesItsPendingHint)
{
    void *handle = nullptr;
    void *form = FormWithHintedEdit(&handle);
    auto frame = NewFrame(form);
    ASSERT_EQ(frame->PendingTourHintCount(), 1);
    // The panel is rebuilt for a tree without the hinted control.
    void *other = NewForm(ControlKindScrollBox);
    Add(other, Root(other), ControlKindLabel);
    // The same frame is prepared again, which replaces its controls. The pending hint has to go
    // with its edit at once, not at the idle moment.
    frame->prepareShow(Root(other));
    EXPECT_EQ(frame->PendingTourHintCount(), 0);
    // Gives an idle moment the chance to come; an entry left behind would try to show its hint
    // now, for a control that is gone.
    QTest::qWait(20);
    EXPECT_TRUE(manager.Caches().isEmpty());
}

// A hint on a field whose tool is a picture inside it points at that picture
// and leaves it in sight: above an edit's, left of a memo's.
TEST_F(PanelTourHintTest, AHintOnAFieldWithAnInsideToolLeavesThePictureInSight)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const TResourceLookup saved = ResourceModuleLookup(TResourceModule::Resvista);
    // Serves the blue square for one name and nothing for others. The bytes are captured by value,
    // so the lookup does not hang on a local variable.
    SetResourceModuleLookup(TResourceModule::Resvista,
                            [png](const QByteArray &name) { return name == "CHARTS_PARAMETERS" ? png : QByteArray(); });
    // Puts the former lookup back on every way out, including a failed ASSERT, which returns from
    // the middle of the test.
    struct Restore {
        TResourceLookup lookup;
        ~Restore() { SetResourceModuleLookup(TResourceModule::Resvista, lookup); }
    } restore{saved};
    constexpr auto Picture = TCMControlImageType(98); // Parameter, a named picture
    for (const bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "memo" : "edit");
        void *form = NewForm(ControlKindScrollBox);
        void *handle = Add(form, Root(form), memo ? ControlKindMemo : ControlKindEdit);
        if (memo)
            Write<TCMControlMemo>(handle, [&](TCMControlMemo &v) {
                v.setTourHintID("NameHint");
                v.setTool(ControlMemoToolCustom);
                v.setToolPosition(ControlMemoToolPositionInside);
                v.setToolImageType(Picture);
            });
        else
            Write<TCMControlEdit>(handle, [&](TCMControlEdit &v) {
                v.setTourHintID("NameHint");
                v.setTool(ControlEditToolCustom);
                v.setToolPosition(ControlEditToolPositionInside);
                v.setToolImageType(Picture);
            });
        auto frame = std::make_unique<TControlFrame>(nullptr);
        frame->resize(400, 300);
        frame->HintPopoverManager = &manager;
        frame->OnTourHintObtainInfo = [memo](const QString &) -> THintPopoverInfo * {
            auto *info = new THintPopoverInfo;
            info->Caption = QStringLiteral("Parameters can be used here");
            info->Position = popoLeft;
            info->RegistryKey = HintKey;
            // Each round has its own value name, because a hint once shown under a name is not
            // made again in the same settings directory.
            info->RegistryValueName = memo ? QStringLiteral("MemoToolTourHint") : QStringLiteral("EditToolTourHint");
            return info;
        };
        frame->prepareShow(Root(form));
        frame->move(600, 300);
        frame->show();
        QWidget *control = frame->findControl(handle);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Caches().size() == 1; }, 20000));
        TInsideToolPanel *tool = memo ? dynamic_cast<TControlMemo *>(control)->FInsideTool.Panel
                                      : dynamic_cast<TControlEdit *>(control)->FInsideTool.Panel;
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->isVisible()) << "the picture shows while the hint stands";
        THintPopover *hint = manager.Caches().first().HintPopoverForm;
        ASSERT_NE(hint, nullptr);
        // From here on picture is the tool's place on the screen and hides the QImage of the same
        // name.
        const QRect picture(tool->mapToGlobal(QPoint(0, 0)), tool->size());
        const QRect shown = hint->frameGeometry();
        EXPECT_FALSE(shown.intersects(picture)) << "the hint stands over the picture";
        // Both rounds ask for popoLeft; the memo's hint keeps to it, while the edit's is expected
        // to move above.
        if (memo)
            EXPECT_LE(shown.right(), picture.left()) << "left of the memo's picture";
        else
            EXPECT_LE(shown.bottom(), picture.top()) << "above the edit's picture";
        // Closed while the control still lives, so that the next round's wait for exactly one
        // cache entry counts its own hint only.
        manager.CloseHintByOwnerControl(control, false);
        EXPECT_TRUE(manager.Caches().isEmpty());
    }
}

} // namespace
