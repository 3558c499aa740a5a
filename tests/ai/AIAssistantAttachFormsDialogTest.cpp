// The attach-forms dialog: which tabs of the dock hosts' strips it offers,
// attached windows listed checked for good, Attach enabled while anything
// is checked, and the filter by caption.
#include "AIAssistantAttachFormsDialog.h"
#include "BaseForm.h"
#include "RkSmartTabs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A window that offers its content for a chat when it has a service.
class ChatWindow : public TBaseForm
{
public:
    // The caption becomes the window title, which the tests use both as tab text and to identify
    // forms in the results.
    ChatWindow(const QString &ACaption, bool AAttachable) : FAttachable(AAttachable) { setWindowTitle(ACaption); }

    STAIChatAttachFormInfo ObtainAIChatAttachmentInfo(bool) override
    {
        STAIChatAttachFormInfo info;
        info.Form = this;
        // Only null or not null matters to these tests, so the window's own address serves as the
        // handle.
        info.FormServiceHandle = FAttachable ? this : nullptr;
        return info;
    }

private:
    bool FAttachable;
};

// Keeps the order of the forms, so comparing the captions also checks the order in which the
// dialog returns them.
QStringList Captions(const QList<TBaseForm *> &AForms)
{
    QStringList captions;
    for (TBaseForm *form : AForms)
        captions << form->windowTitle();
    return captions;
}

} // namespace

TEST(AIAssistantAttachFormsDialog, OffersTheAttachableTabsButTheObjectList)
{
    // The object list is attachable too, so when it is missing from a result the reason is its
    // position and not a lacking service.
    ChatWindow objects(QStringLiteral("Objects"), true), chart(QStringLiteral("Sales chart"), true),
        plain(QStringLiteral("Options"), false), board(QStringLiteral("Orders board"), true);
    // A tab may carry an object that is no TBaseForm; such a tab has to be skipped.
    QObject notAForm;
    TrkSmartTabs workspace, tearOff;
    workspace.AddTab(objects.windowTitle(), &objects, 0);
    workspace.AddTab(chart.windowTitle(), &chart, 0);
    workspace.AddTab(plain.windowTitle(), &plain, 0);
    workspace.AddTab(QStringLiteral("Other"), &notAForm, 0);
    tearOff.AddTab(board.windowTitle(), &board, 0);

    // Objects is dropped as the first tab of the first strip, Options has no service and Other is
    // no form, which leaves Sales chart. Orders board is also first in its strip, but that strip
    // comes second, so it stays.
    EXPECT_EQ(Captions(TAIAssistantAttachFormsDialog::AttachableFormsOf({&workspace, &tearOff})),
              QStringList({QStringLiteral("Sales chart"), QStringLiteral("Orders board")}));
    // With the strips swapped, Orders board is the one dropped and Objects is offered.
    EXPECT_EQ(Captions(TAIAssistantAttachFormsDialog::AttachableFormsOf({&tearOff, &workspace})),
              QStringList({QStringLiteral("Objects"), QStringLiteral("Sales chart")}))
        << "only the first tab of the strip that comes first is left out";
    EXPECT_TRUE(TAIAssistantAttachFormsDialog::AttachableFormsOf({}).isEmpty());
}

TEST(AIAssistantAttachFormsDialog, AttachedWindowsStayCheckedAndTheFilterHidesOthers)
{
    ChatWindow chart(QStringLiteral("Sales chart"), true), board(QStringLiteral("Orders board"), true);

    TAIAssistantAttachFormsDialog fresh;
    // Rows follow the order of this list: row 0 is the chart and row 1 the board.
    fresh.Fill({&chart, &board});
    EXPECT_FALSE(fresh.AttachButton()->isEnabled()) << "nothing checked yet";
    fresh.Tree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(fresh.AttachButton()->isEnabled());
    EXPECT_EQ(fresh.NewAttachForms(), QList<TBaseForm *>({&board}));

    TAIAssistantAttachFormsDialog dialog;
    // Set before Fill, so that the board's row is already checked and locked when the list is
    // built.
    dialog.AttachedForms = {&board};
    dialog.Fill({&chart, &board});
    QTreeWidgetItem *attached = dialog.Tree()->topLevelItem(1);
    EXPECT_EQ(attached->checkState(0), Qt::Checked);
    EXPECT_FALSE(attached->flags() & Qt::ItemIsUserCheckable) << "detached from its bubble, not here";
    EXPECT_TRUE(dialog.AttachButton()->isEnabled()) << "an attached window counts from the start";
    dialog.Tree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Despite its name, NewAttachForms also returns the board, which was attached before.
    EXPECT_EQ(dialog.NewAttachForms(), QList<TBaseForm *>({&chart, &board})) << "in list order";

    // Capitals against the caption "Orders board" show that the filter ignores case. Row 0, "Sales
    // chart", is hidden although it is checked.
    dialog.FilterEdit()->setText(QStringLiteral("ORDERS"));
    EXPECT_TRUE(dialog.Tree()->topLevelItem(0)->isHidden());
    EXPECT_FALSE(dialog.Tree()->topLevelItem(1)->isHidden());
    // An empty filter brings the hidden row back.
    dialog.FilterEdit()->clear();
    EXPECT_FALSE(dialog.Tree()->topLevelItem(0)->isHidden());
}
