// The in-memory layouts of a workspace's dialogs: kept in milli-points so a
// dialog closed on a 150 % monitor comes back at the same physical size at
// 100 %, centred dialogs keep their place, a dialog never saved keeps its
// designed bounds, and each workspace window has its own layouts.
#include "ChartsFormSessionInfoSaveLoadManager.h"

#include "BaseForm.h"
#include "DBGrid.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Checks the store that keeps dialog bounds, control sizes and grid column widths, by saving from
// one dialog and loading into another. Entries are found under the dialog's class name, so two
// separate RangeDialog instances share one entry within a store. The helper dialogAt fixes the
// pixel density of each instance, which lets a test save at one density and load at another and
// compare exact numbers. Each test builds its own stores, so nothing carries over between tests.
class RangeDialog : public TBaseForm {
    Q_OBJECT
public:
    RangeDialog() : TBaseForm(nullptr, Qt::Dialog) {}
};

// Lets unique_ptr dispose of a form through its own Free() instead of a plain delete.
struct Free {
    void operator()(TBaseForm *form) const { form->Free(); }
};

std::unique_ptr<RangeDialog, Free> dialogAt(int ppi)
{
    std::unique_ptr<RangeDialog, Free> dialog(TBaseForm::Create<RangeDialog>());
    dialog->ChangeMonitorDpi(ppi);
    return dialog;
}

TEST(DialogLayoutStore, ALayoutSavedAt150PercentComesBackAtTheSamePhysicalSizeAt100)
{
    TChartsFormSessionInfoSaveLoadManager store;
    {
        auto wide = dialogAt(144);
        ASSERT_EQ(wide->CurrentPPI(), 144);
        wide->setGeometry(150, 120, 900, 600);
        store.SaveRect(wide.get());
    }
    const TChartsFormSessionInfoSaveLoad *info = store.FormInfo(QStringLiteral("RangeDialog"));
    ASSERT_NE(info, nullptr);
    // Stored values are thousandths of a pixel at 96 ppi: 150 px at 144 ppi is 150 * 96 / 144 =
    // 100 px, kept as 100000.
    EXPECT_EQ(info->FRect.Left, 100000);
    EXPECT_EQ(info->FRect.Top, 80000);
    EXPECT_EQ(info->FRect.Right - info->FRect.Left, 600000);
    EXPECT_EQ(info->FRect.Bottom - info->FRect.Top, 400000);

    auto normal = dialogAt(96);
    // Bounds unlike the saved ones, so a load that did nothing would fail the checks below.
    normal->setGeometry(10, 10, 50, 50);
    store.LoadRect(normal.get());
    EXPECT_EQ(normal->pos(), QPoint(100, 80));
    EXPECT_EQ(normal->size(), QSize(600, 400));
}

TEST(DialogLayoutStore, ACentredDialogGetsItsSizeBackButKeepsItsPlace)
{
    TChartsFormSessionInfoSaveLoadManager store;
    auto dialog = dialogAt(96);
    dialog->setGeometry(100, 80, 600, 400);
    store.SaveRect(dialog.get());
    auto centred = dialogAt(96);
    centred->Position = TBaseForm::poOwnerFormCenter;
    centred->setGeometry(333, 222, 50, 50);
    store.LoadRect(centred.get());
    EXPECT_EQ(centred->pos(), QPoint(333, 222));
    EXPECT_EQ(centred->size(), QSize(600, 400));
}

TEST(DialogLayoutStore, ADialogNeverSavedKeepsItsBoundsAndEachWindowKeepsItsOwn)
{
    TChartsFormSessionInfoSaveLoadManager first;
    TChartsFormSessionInfoSaveLoadManager second;
    auto dialog = dialogAt(96);
    dialog->setGeometry(40, 30, 320, 240);
    // An empty stored rectangle counts as nothing saved, so the bounds stay as they were.
    second.LoadRect(dialog.get());
    EXPECT_EQ(dialog->geometry(), QRect(40, 30, 320, 240));
    // Loading made an empty entry.
    ASSERT_NE(second.FormInfo(QStringLiteral("RangeDialog")), nullptr);
    EXPECT_TRUE(second.FormInfo(QStringLiteral("RangeDialog"))->FRect.IsEmpty());

    dialog->setGeometry(10, 10, 700, 500);
    first.SaveRect(dialog.get());
    auto other = dialogAt(96);
    other->setGeometry(40, 30, 320, 240);
    second.LoadRect(other.get());
    EXPECT_EQ(other->geometry(), QRect(40, 30, 320, 240));
}

TEST(DialogLayoutStore, ControlSizesAndColumnWidthsComeBackByKeyAndUnknownKeysChangeNothing)
{
    TChartsFormSessionInfoSaveLoadManager store;
    auto wide = dialogAt(192);
    // Declared after its parent so that it is destroyed first; the other way round the parent
    // would delete a stack object.
    QWidget pane(wide.get());
    pane.resize(400, 300);
    TColumn column(nullptr);
    // Saved at 192 ppi and loaded at 96, each length halves: 180 becomes 90, and 400 by 300
    // becomes 200 by 150.
    column.Width = 180;
    store.SaveControlWidth(wide.get(), QStringLiteral("plRight"), &pane);
    store.SaveControlHeight(wide.get(), QStringLiteral("plFunctions"), &pane);
    store.SaveGridColumnWidth(wide.get(), QStringLiteral("MappedValue"), column);

    auto normal = dialogAt(96);
    QWidget restored(normal.get());
    restored.resize(10, 10);
    TColumn back(nullptr);
    back.Width = 64;
    store.LoadControlWidth(normal.get(), QStringLiteral("plRight"), &restored);
    store.LoadControlHeight(normal.get(), QStringLiteral("plFunctions"), &restored);
    store.LoadGridColumnWidth(normal.get(), QStringLiteral("MappedValue"), back);
    EXPECT_EQ(restored.size(), QSize(200, 150));
    EXPECT_EQ(back.Width, 90);

    store.LoadControlWidth(normal.get(), QStringLiteral("unknown"), &restored);
    store.LoadGridColumnWidth(normal.get(), QStringLiteral("SourceValues"), back);
    EXPECT_EQ(restored.width(), 200);
    EXPECT_EQ(back.Width, 90);
    // Both dialogs and the unknown keys went through the same form entry.
    EXPECT_EQ(store.FormInfoCount(), 1);
}

} // namespace

#include "ChartsFormSessionInfoSaveLoadManagerTest.moc"
