// What the workspace window gives its designers' diagram views: the screen
// cursor of each cursor kind of the charts library and the value-list
// prompt; and the panel a parameter list shows while there are no
// parameters, whose button makes a new parameter through the real core
// library.
#include "ChartsDesignerServices.h"
#include "ChartsParameterEmptyPanel.h"
#include "WorkspaceWindowFixture.h"

#include "ChartsParameterForm.h"
#include "ControlFrame.h"
#include "DarkThemeControls.h"
#include "DialogServices.h"
#include "PanelControls.h"
#include "ZelmoraRoutines_Images.h"

#include <QApplication>
#include <QTimer>

namespace {

// Kinds 0 and 100 come back unchanged, while the others are looked up: 5 becomes -18 and 34
// becomes -7. The next test carries on from these numbers to the shapes, where -7 is the vertical
// size cursor.
TEST(ChartsDesignerServicesTest, CursorKindsBecomeScreenCursorNumbers)
{
    const struct {
        qint32 kind;
        qint16 number;
    } cases[] = {
        {0, 0},   {100, 100}, {5, -18}, {32, 3},  {33, 4},  {34, -7}, {35, -9}, {36, -6}, {37, -8},
        {38, 5},  {39, 6},    {40, 46}, {43, 49}, {47, 53}, {64, 13}, {65, 11}, {66, 25}, {69, 14},
        {70, 15}, {71, 37},   {73, 39}, {74, 16}, {78, 18}, {82, 32}, {84, 33}, {85, 34}, {88, 45},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartsScreenCursorNumber(c.kind), c.number) << c.kind;
}

TEST(ChartsDesignerServicesTest, ScreenCursorNumbersShowStockShapesOrTheProgramsOwnCursors)
{
    // The last row is a negative number with no shape of its own in this table; it shows the
    // arrow, just as 0 does.
    const struct {
        qint16 number;
        Qt::CursorShape shape;
    } stock[] = {{-18, Qt::PointingHandCursor}, {-6, Qt::SizeBDiagCursor}, {-7, Qt::SizeVerCursor},
                 {-8, Qt::SizeFDiagCursor},     {-9, Qt::SizeHorCursor},   {0, Qt::ArrowCursor},
                 {-3, Qt::ArrowCursor}};
    for (const auto &c : stock)
        EXPECT_EQ(ChartsScreenCursor(c.number).shape(), c.shape) << c.number;
    // The program's own cursors are those registered at their numbers; a
    // number without one shows the arrow.
    const QCursor own = ChartsScreenCursor(4);
    EXPECT_EQ(own.shape(), CustomCursor(4).shape());
    // Kind 71 maps to 37, so a kind can have a number and still end up as the arrow.
    EXPECT_EQ(ChartsScreenCursor(37).shape(), Qt::ArrowCursor);
    // Goes from kind to cursor in one call and agrees with the two steps: 5 gives -18, and -18
    // gives the pointing hand.
    EXPECT_EQ(DVCursorToCursor(5).shape(), Qt::PointingHandCursor);
}

TEST(ChartsDesignerServicesTest, AValueListIsAskedForLabelsOnlyAndKeptOnlyOnOK)
{
    int shown = 0;
    int answer = 1;
    // The hook answers in place of a user, and its return value is the dialog's result: 1 for OK,
    // 2 for Cancel. It captures locals by reference, so it has to be removed before the test ends.
    SetModalDialogHook([&](QDialog &dialog) {
        ++shown;
        // The edit boxes are found by object name and numbered from zero, so edValue1 belongs to
        // the second label, "Port".
        if (answer == 1)
            if (auto *second = dialog.findChild<QLineEdit *>(QStringLiteral("edValue1")))
                second->setText(QStringLiteral("5433"));
        return answer;
    });
    const QStringList labels = {QStringLiteral("Host"), QStringLiteral("Port")};
    const QStringList defaults = {QStringLiteral("localhost"), QStringLiteral("5432")};

    // Without labels there is nothing to ask: the result is empty and no dialog opens, even though
    // two defaults were passed.
    EXPECT_EQ(InputValue(QStringLiteral("Server"), QString(), {}, defaults, 0), std::nullopt);
    EXPECT_EQ(shown, 0);

    // The box that was not touched returns its default, the other one the typed text.
    EXPECT_EQ(InputValue(QStringLiteral("Server"), QString(), labels, defaults, 1),
              (QStringList{QStringLiteral("localhost"), QStringLiteral("5433")}));
    answer = 2;
    EXPECT_EQ(InputValue(QStringLiteral("Server"), QString(), labels, defaults, 1), std::nullopt);
    EXPECT_EQ(shown, 2);
    // The typed value appears only in the returned list; the caller's defaults keep 5432.
    EXPECT_EQ(defaults, (QStringList{QStringLiteral("localhost"), QStringLiteral("5432")}));
    SetModalDialogHook({});
}

// Opens a workspace window through the base fixture and keeps the service handle that both the
// panel and the parameter count work with. The base SetUp has to run first, and the window is
// checked before its handle is asked for.
class ChartsParameterEmptyPanelTest : public WorkspaceWindowFixture {
protected:
    void SetUp() override
    {
        WorkspaceWindowFixture::SetUp();
        window = openNewWorkspace();
        ASSERT_TRUE(window);
        service = window->FormServiceHandle();
    }
    // Asks the core library, not the panel, so the count shows what was really stored. The
    // returned list belongs to the caller and is freed here; a null list counts as zero.
    qsizetype parameterCount()
    {
        const std::unique_ptr<QList<void *>> list = facade.chartsWorkspaceFormObtainParameters(service, false, false);
        return list ? list->size() : 0;
    }

    QPointer<TChartsWorkspaceDesignForm> window;
    void *service = nullptr;
};

TEST_F(ChartsParameterEmptyPanelTest, TheButtonMakesANewParameterInTheDialog)
{
    // The panel sits in a plain host widget, apart from the workspace window, so its layout is
    // tested at a known 260 by 400.
    QWidget host;
    host.resize(260, 400);
    TChartsParameterEmptyPanel *panel = CreateParameterEmptyPanel(window.data(), &host, service);
    panel->resize(host.size());
    host.show();
    EXPECT_EQ(panel->NewParameterButton()->text(), QStringLiteral("New Parameter"));
    EXPECT_EQ(panel->ParameterLabel()->text(), QStringLiteral("Parameters"));
    // Picture, title, explanation and button stand in that order, centred.
    EXPECT_LT(panel->ParameterImage()->geometry().bottom(), panel->ParameterLabel()->y());
    EXPECT_LE(panel->ParameterLabel()->geometry().bottom(), panel->ParameterMsgLabel()->y());
    EXPECT_LT(panel->ParameterMsgLabel()->geometry().bottom(), panel->NewParameterButton()->y());
    EXPECT_EQ(panel->NewParameterButton()->x(), (panel->width() - panel->NewParameterButton()->width()) / 2);

    QString title;
    const qsizetype before = parameterCount();
    // The click below does not return while the parameter dialog is open, so its OK is queued
    // first and runs inside the dialog's loop. If the active modal widget is not a
    // TChartsParameterForm, the cast gives null and the title stays empty.
    QTimer::singleShot(0, panel, [&title] {
        auto *dialog = qobject_cast<TChartsParameterForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        dialog->btOKClick();
    });
    panel->NewParameterButton()->click();
    EXPECT_EQ(title, QStringLiteral("New Parameter"));
    // Compared with the count taken beforehand, so parameters already in the workspace do not
    // matter. It is polled, which allows the new one to arrive after the click has returned.
    EXPECT_TRUE(waitUntil([&] { return parameterCount() == before + 1; }));
}

} // namespace
