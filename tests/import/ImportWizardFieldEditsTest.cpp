// Edits of the data-mapping page's field grid over libkor: a new type with
// its default length and scale, a length set by hand that a type change
// keeps, and edits stored without the grid ever taking the focus, including
// those made while the result preview was being made.
#include "ImportWizardTestSupport.h"

#include "CCZelmora.h"
#include "CCDataset.h"
#include "DataEditFrame.h"
#include "ImportWizardFrame.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <thread>

namespace {

using namespace importtest;
using namespace importwizardtest;

// Column numbers in the field grid. Column 0 is read by number in the tests below, as its items
// keep the field's address under Qt::UserRole.
constexpr int Target = 2, Type = 3, Length = 4, Scale = 5;

// Leaves the wizard on the data-mapping page with one source of three columns, so grid rows 0, 1
// and 2 stand for a, b and c. The tests edit through the grid and read back through the stored
// mapping, which shows whether an edit really arrived.
class ImportWizardFieldEditsTest : public ImportWizardFrameTest {
protected:
    void SetUp() override
    {
        ImportWizardFrameTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so without this check the
        // lines below would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        addSource(writeSource(QStringLiteral("edits.csv"), "a,b,c\n1,x,2.5\n3,y,4.5\n"));
        attach();
        next();
        ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
        grid = frame->ngFieldMapping2;
        ASSERT_EQ(grid->rowCount(), 3);
    }
    // Changing the item's text raises the table's change signal without opening an editor, so no
    // focus is involved.
    void set(int row, int column, const char *text) { grid->item(row, column)->setText(QString::fromLatin1(text)); }
    // Reads libkor's field, not the grid's text. The grid row serves as index into the first
    // mapping's fields, and these are fetched anew on each call.
    std::string stored(int row, qint32 property) { return readString(fieldsOf(mappings().front()).at(row), property); }
    qint32 storedInt(int row, qint32 property) { return readInt(fieldsOf(mappings().front()).at(row), property); }

    QTableWidget *grid = nullptr;
};

TEST_F(ImportWizardFieldEditsTest, ANewTypeBringsItsDefaultsButAHandSetLengthStays)
{
    set(0, Type, "NUMERIC");
    EXPECT_EQ(grid->item(0, Length)->text(), QStringLiteral("18"));
    EXPECT_EQ(grid->item(0, Scale)->text(), QStringLiteral("4"));
    set(1, Length, "40");
    set(1, Type, "VARCHAR");
    // Row 2 gets 255 for the same type, so 40 shows that the default did not overwrite the typed
    // length.
    EXPECT_EQ(grid->item(1, Length)->text(), QStringLiteral("40")) << "set by hand before the type change";
    set(2, Type, "VARCHAR");
    EXPECT_EQ(grid->item(2, Length)->text(), QStringLiteral("255"));
    set(2, Type, "NOT A TYPE");
    EXPECT_EQ(grid->item(2, Length)->text(), QStringLiteral("255")) << "an unknown type keeps the length";

    // Edits are stored later from the event loop. The pending flag has to fall first, then the
    // background work has to end, before stored values and reloaded grid can be compared.
    ASSERT_TRUE(serveEventsUntil([this] { return !frame->FFieldMappingEditPending; }, 20000));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(stored(0, FieldMappingProp::FieldType), "NUMERIC");
    EXPECT_EQ(storedInt(0, FieldMappingProp::FieldLength), 18);
    EXPECT_EQ(storedInt(0, FieldMappingProp::FieldScale), 4);
    EXPECT_EQ(stored(1, FieldMappingProp::FieldType), "VARCHAR");
    EXPECT_EQ(storedInt(1, FieldMappingProp::FieldLength), 40);
    EXPECT_EQ(grid->item(1, Length)->text(), QStringLiteral("40")) << "the reload shows what was stored";
}

TEST_F(ImportWizardFieldEditsTest, AnEditIsStoredAndPreviewedWithoutTheGridTakingTheFocus)
{
    grid->clearFocus();
    set(0, Target, "first");
    // The flag is up as soon as the text changes; storing waits until events are served.
    EXPECT_TRUE(frame->FFieldMappingEditPending);
    ASSERT_TRUE(serveEventsUntil([this] { return !frame->FFieldMappingEditPending; }, 20000));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(stored(0, FieldMappingProp::TargetFieldName), "first");
    EXPECT_EQ(grid->item(0, Target)->text(), QStringLiteral("first"));
    EXPECT_EQ(settingPreviewRows().size(), 2u);
    // The preview shows the new name, not the one it was made with first.
    ASSERT_NE(frame->FSettingPreviewDataFrame->CCDatasetForDisplay(), nullptr);
    const auto &shownFields = frame->FSettingPreviewDataFrame->CCDatasetForDisplay()->FieldInfos();
    ASSERT_FALSE(shownFields.empty());
    EXPECT_EQ(shownFields.front().FieldName, QStringLiteral("first"));
}

TEST_F(ImportWizardFieldEditsTest, RowsEditedWhileThePreviewIsMadeAreStoredBeforeTheReload)
{
    // The preview's background work is held back until both edits are made.
    std::function<void()> held;
    // This worker only keeps the work and never runs it, so the preview stays unfinished for as
    // long as the test needs.
    frame->FStartWorker = [&held](std::function<void()> work) { held = std::move(work); };
    set(0, Target, "first");
    // A filled held means the frame has asked for its preview, and by then the first edit is
    // already stored.
    ASSERT_TRUE(serveEventsUntil([&held] { return bool(held); }, 5000));
    EXPECT_EQ(stored(0, FieldMappingProp::TargetFieldName), "first");
    set(1, Target, "second");
    EXPECT_EQ(stored(1, FieldMappingProp::TargetFieldName), "b") << "not stored while the preview is made";

    // The held preview finishes; its reload must not lose "second".
    frame->FStartWorker = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
    // The worker was replaced first, so work the frame starts from here on runs on a thread
    // instead of landing in held.
    std::thread(std::move(held)).detach();
    ASSERT_TRUE(serveEventsUntil([this] { return !frame->FFieldMappingEditPending; }, 20000));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(stored(1, FieldMappingProp::TargetFieldName), "second");
    EXPECT_EQ(grid->item(1, Target)->text(), QStringLiteral("second"));
    EXPECT_EQ(grid->item(0, Target)->text(), QStringLiteral("first"));
}

TEST_F(ImportWizardFieldEditsTest, FieldCommandsWorkOnTheChosenTargetOnly)
{
    void *field = reinterpret_cast<void *>(grid->item(1, 0)->data(Qt::UserRole).value<qint64>());
    // The frame supplies service and mapping, and the command returns the new field, whose row the
    // grid is then expected to choose.
    frame->RunFieldMappingCommand([field](void *service, void *mapping) {
        return CoreFacade->importFormDuplicateFieldMapping(service, mapping, field);
    });
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(grid->rowCount(), 4);
    const std::vector<void *> fields = fieldsOf(mappings().front());
    const int current = grid->currentRow();
    // currentRow() is -1 when no row is chosen, and item() would then give null.
    ASSERT_GE(current, 0);
    void *chosen = reinterpret_cast<void *>(grid->item(current, 0)->data(Qt::UserRole).value<qint64>());
    EXPECT_NE(chosen, field);
    // The list was fetched after the command, so the chosen row must carry the address of a field
    // that exists now.
    EXPECT_NE(std::find(fields.begin(), fields.end(), chosen), fields.end()) << "the new mapping's row is chosen";

    frame->SetAllFieldsSelected(false);
    ASSERT_TRUE(waitIdle());
    for (void *each : fieldsOf(mappings().front()))
        EXPECT_FALSE(readFlag(each, FieldMappingProp::IsSelected));

    // With the file's own item chosen, a field command does nothing.
    frame->vtObjects->setCurrentItem(frame->vtObjects->topLevelItem(0));
    ASSERT_TRUE(waitIdle());
    // Set only inside the command, so it tells a command that was not called from one that had no
    // effect.
    bool ran = false;
    frame->RunFieldMappingCommand([&ran](void *, void *) -> void * {
        ran = true;
        return nullptr;
    });
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(ran);
}

// Runs on the base fixture because it needs the field page, not the data-mapping page the other
// fixture steps to.
TEST_F(ImportWizardFrameTest, AFieldPageDuplicateIsTheRowToGoOnWith)
{
    addSource(writeSource(QStringLiteral("page.csv"), "a,b\n1,2\n"));
    attach(false);
    ASSERT_TRUE(prepareAll()) << popupText();
    frame->ShowStepAndLoad(isField);
    QTableWidget *grid = frame->ngFieldMapping;
    void *mapping = mappings().front();
    const int before = grid->rowCount();
    ASSERT_EQ(before, 2);
    void *field = reinterpret_cast<void *>(grid->item(0, 0)->data(Qt::UserRole).value<qint64>());
    // Mapping and grid are handed over here, while RunFieldMappingCommand goes by the item chosen
    // in the tree.
    frame->RunFieldMappingCommandOn(mapping, grid, [field](void *service, void *tableMapping) {
        return CoreFacade->importFormDuplicateFieldMapping(service, tableMapping, field);
    });
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(grid->rowCount(), before + 1);
    void *chosen = reinterpret_cast<void *>(grid->item(grid->currentRow(), 0)->data(Qt::UserRole).value<qint64>());
    EXPECT_NE(chosen, field);
    EXPECT_EQ(fieldsOf(mapping).size(), std::size_t(before + 1));
}

} // namespace
