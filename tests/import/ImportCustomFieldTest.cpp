// A field's own date format, set in the custom field format dialog: the
// preview reads that field by it, Cancel leaves the field's format as it
// was, a second OK replaces it, and removing it reads the field as before.
#include "ImportWizardTestSupport.h"

#include "ImportCustomField.h"
#include "ImportWizardFrame.h"

#include <QComboBox>
#include <QTableWidget>

namespace {

using namespace importtest;
using namespace importwizardtest;

// Drives the wizard to the data-mapping page with a CSV whose two date columns need opposite date
// orders, then opens the field format dialog through a replaced show hook. The hook works the
// dialog's controls and returns the modal result, so no window waits for a user. Results are read
// back from two sides, the format object attached to the field and the rows of the preview. SetUp
// must have chosen the field's row before the dialog is opened, because the dialog acts on the
// current row.
class ImportCustomFieldTest : public ImportWizardFrameTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's own function, so the check after it
        // stops the set-up from going on with a wizard that is not ready.
        ImportWizardFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        // The first date column reads only days first, the second only
        // months first.
        addSource(writeSource(QStringLiteral("days.csv"), "id,a,b\n1,31/12/1999,12/31/1999\n2,13/01/2000,01/13/2000\n"));
        attach();
        next();
        ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
        ASSERT_EQ(frame->ngFieldMapping2->rowCount(), 3);
        // Rows follow the columns id, a, b, so row 2 is b, the month-first column that formatOfB
        // also looks at.
        frame->ngFieldMapping2->setCurrentCell(2, 1);
    }
    // Opens the dialog on the current row, picks the date order and
    // confirms or cancels.
    void setDateOrder(TCMDateOrder order, bool confirm)
    {
        frame->FShowDialog = [order, confirm](TBaseForm *form) {
            auto *dialog = qobject_cast<TImportCustomField *>(form);
            // Looked up afresh on each call, since the control may not exist yet when the dialog
            // is handed over.
            const auto dateOrder = [dialog] {
                return panelControl<TControlComboBox>(dialog->FControlFrame, QStringLiteral("Date Order"));
            };
            // The panel is given up to five seconds of event processing to produce its controls
            // before one is set.
            EXPECT_TRUE(serveEventsUntil([&] { return dateOrder() != nullptr; }, 5000));
            EXPECT_TRUE(choosePanelValue(dateOrder(), order));
            if (confirm)
                dialog->btOKClick();
            dialog->close();
            // The frame learns the outcome from this value, so it has to agree with whether OK was
            // worked above.
            return confirm ? int(mrOk) : int(mrCancel);
        };
        frame->OpenCustomFieldFormat();
        ASSERT_TRUE(waitIdle());
    }
    // The address of the format object on field b of the first mapping, or null if it has none.
    // The tests compare addresses to tell a kept object from a replaced one.
    void *formatOfB() { return readObject(fieldsOf(mappings().front()).at(2), FieldMappingProp::CustomFormatting); }
};

TEST_F(ImportCustomFieldTest, TheFieldIsReadByItsOwnFormatUntilItIsRemoved)
{
    // Read month first, 12/31/1999 becomes 1999-12-31 and 01/13/2000 becomes 2000-01-13; neither
    // is a valid date read day first.
    setDateOrder(DateOrderMDY, true);
    void *first = formatOfB();
    ASSERT_NE(first, nullptr);
    auto shown = settingPreviewRows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0][2], "1999-12-31");
    EXPECT_EQ(shown[1][2], "2000-01-13");
    EXPECT_EQ(frame->ngFieldMapping2->item(2, 7)->text(), QStringLiteral("Custom"));

    // Picks the order that would spoil column b, so a cancelled choice that leaked through would
    // show in the preview.
    setDateOrder(DateOrderDMY, false);
    EXPECT_EQ(formatOfB(), first) << "Cancel keeps the field's format";
    EXPECT_EQ(settingPreviewRows()[0][2], "1999-12-31");

    setDateOrder(DateOrderMDY, true);
    void *second = formatOfB();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the confirmed copy replaces the format";
    EXPECT_EQ(settingPreviewRows()[0][2], "1999-12-31");

    frame->ngFieldMapping2->setCurrentCell(2, 1);
    frame->RemoveCustomFieldFormat();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(formatOfB(), nullptr);
    // Without its own format the field no longer gives the month-first reading, which shows that
    // the earlier result came from the format alone.
    EXPECT_NE(settingPreviewRows()[0][2], "1999-12-31");
}

TEST_F(ImportCustomFieldTest, ThePanelOffersWhatTheFieldsKindOfValueNeeds)
{
    // Row 0 is the numeric id and row 2 the date column b; each must offer its own setting and not
    // the other's.
    const struct {
        int row;
        bool dates;
        bool decimals;
    } cases[] = {{0, false, true}, {2, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        frame->ngFieldMapping2->setCurrentCell(c.row, 1);
        bool dates = false, decimals = false, shown = false;
        frame->FShowDialog = [&](TBaseForm *form) {
            auto *dialog = qobject_cast<TImportCustomField *>(form);
            const auto has = [dialog](const char *caption) {
                return panelControl<TPanelControl>(dialog->FControlFrame, QString::fromUtf8(caption)) != nullptr;
            };
            // Waits for either control, so that the absence of one is judged only once the panel
            // has been filled. If neither comes in time, shown stays false and the test fails.
            shown = serveEventsUntil([&] { return has("Date Order") || has("Decimal Symbol"); }, 5000);
            dates = has("Date Order");
            decimals = has("Decimal Symbol");
            dialog->close();
            return int(mrCancel);
        };
        frame->OpenCustomFieldFormat();
        ASSERT_TRUE(waitIdle());
        ASSERT_TRUE(shown);
        EXPECT_EQ(dates, c.dates);
        EXPECT_EQ(decimals, c.decimals);
    }
}

} // namespace
