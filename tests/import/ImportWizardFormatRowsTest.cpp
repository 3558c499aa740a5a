// The field-name row and the first data row of the format page typed by the
// user: the first data row follows the field-name row until the user types
// one of his own, and what the page shows is what it stores.
#include "ImportWizardTestSupport.h"

#include "ImportWizardFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using namespace importtest;
using namespace importwizardtest;

// Replaces the edit's text as typing does.
void type(QLineEdit *edit, const QString &text)
{
    // The text is selected first, so the first character replaces it. The key code is 0 because a
    // line edit inserts the event's text, and sendEvent() returns only after the edit has handled
    // it.
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Opens the format page directly and checks its starting rows, names in 1 and data from 2, on
// which the expected numbers below rest.
class ImportWizardFormatRowsTest : public ImportWizardFrameTest {
protected:
    void SetUp() override
    {
        ImportWizardFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        addSource(writeSource(QStringLiteral("rows.csv"), "a,b\n1,2\n"));
        attach(false);
        frame->ShowStepAndLoad(isFormat);
        ASSERT_EQ(frame->edFieldNameRow->text(), QStringLiteral("1"));
        ASSERT_EQ(frame->edFirstDataRow->text(), QStringLiteral("2"));
    }
    // Writes the page's controls to the import; the tests read stored values only after this.
    void store() { frame->SaveControlDataToLibKor(isFormat); }
};

TEST_F(ImportWizardFormatRowsTest, TheFirstDataRowFollowsTheFieldNameRow)
{
    type(frame->edFieldNameRow, QStringLiteral("3"));
    // 3 + 1 = 4 shows in the edit at once, before anything is stored.
    EXPECT_EQ(frame->edFirstDataRow->text(), QStringLiteral("4"));
    store();
    EXPECT_EQ(readUInt(import, ImportProp::FieldNameRow), 3u);
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 4u);

    // Unchecks the box: the name row becomes 0 and locked, and the data starts at 0 + 1 = 1.
    frame->ckFieldNameRow->click();
    EXPECT_EQ(frame->edFieldNameRow->text(), QStringLiteral("0"));
    EXPECT_EQ(frame->edFirstDataRow->text(), QStringLiteral("1")) << "without names the data starts at once";
    EXPECT_FALSE(frame->edFieldNameRow->isEnabled());
    store();
    EXPECT_EQ(readUInt(import, ImportProp::FieldNameRow), 0u);
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 1u);
}

TEST_F(ImportWizardFormatRowsTest, AFirstDataRowTypedApartStaysWhereTheUserPutIt)
{
    // Typed before the name row changes, so neither 5 nor the unchecked box may move it from 9.
    type(frame->edFirstDataRow, QStringLiteral("9"));
    type(frame->edFieldNameRow, QStringLiteral("5"));
    EXPECT_EQ(frame->edFirstDataRow->text(), QStringLiteral("9"));
    frame->ckFieldNameRow->click();
    EXPECT_EQ(frame->edFirstDataRow->text(), QStringLiteral("9"));
    store();
    EXPECT_EQ(readUInt(import, ImportProp::FirstDataRow), 9u);
}

TEST_F(ImportWizardFormatRowsTest, TheDateSettingsShowAnExampleOfWhatTheyRead)
{
    const QString before = frame->laDateTimeExampleResult->text();
    EXPECT_FALSE(before.isEmpty());
    type(frame->edDateDelimiter, QStringLiteral("."));
    // Nothing is stored in between, so the example follows the edit itself.
    EXPECT_NE(frame->laDateTimeExampleResult->text(), before);
    EXPECT_TRUE(frame->laDateTimeExampleResult->text().contains(QLatin1Char('.')));
}

} // namespace
