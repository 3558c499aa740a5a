// The advanced options of an import run: the maximum statement size typed
// in kilobytes, the rules between its check boxes, hidden rows leaving no
// gap, and what the wizard writes back after OK.
#include "ImportWizardTestSupport.h"

#include "ImportModeAdvOption.h"
#include "ImportWizardFrame.h"
#include "ImportWizardSaveRules.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace importtest;
using namespace importwizardtest;
using ImportWizardSaveRules::StatementSizeToStore;

// Checks the statement size at three depths: the pure rules that turn typed text into bytes, the
// dialog by itself, and the whole round trip from stored setting through the dialog and back. The
// size is stored in bytes but shown in whole kilobytes, which is why an odd value such as 1500
// runs through the tests. For the round trip the frame's show hook is replaced by a function that
// works the dialog and returns its modal result, and the setting is then read back through the
// library's accessors.
struct SizeCase {
    const char *typed;
    quint32 shownKB;
    quint64 stored;
};

class StatementSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The shown kilobytes are the fallback: text that is not accepted as a size gives shownKB * 1024
// rather than zero or an error.
TEST_P(StatementSizeTest, TypedKilobytesBecomeBytesAndOtherTextKeepsTheShownOnes)
{
    const SizeCase &c = GetParam();
    EXPECT_EQ(StatementSizeToStore(QString::fromLatin1(c.typed), c.shownKB), c.stored) << c.typed;
}

// A leading $ means hexadecimal, so $10 is 16 KB, or 16384 bytes. A plain 0 is a valid size,
// whereas signs, a lone $ and stray letters fall back to the shown value, as does empty text: 3 KB
// gives 3072. The last number is 2 to the 54th; times 1024 it would be 2 to the 64th, one more
// than 64 bits can hold, so it falls back as well.
INSTANTIATE_TEST_SUITE_P(Cases, StatementSizeTest,
                         ::testing::Values(SizeCase{"$10", 1, 16384}, SizeCase{"2", 1, 2048}, SizeCase{"0", 1, 0},
                                           SizeCase{"abc", 1, 1024}, SizeCase{"-5", 1, 1024},
                                           SizeCase{"+5", 1, 1024}, SizeCase{"", 3, 3072}, SizeCase{"$", 1, 1024},
                                           SizeCase{"$1g", 1, 1024}, SizeCase{"1", 1, 1024},
                                           SizeCase{"18014398509481984", 1, 1024}));

TEST(StatementSizeShownTest, TheShownSizeDropsTheRemainder)
{
    // Division by 1024 rounds down: 1500 gives 1, and 1023 gives 0.
    EXPECT_EQ(ImportWizardSaveRules::StatementSizeKB(1500), 1u);
    EXPECT_EQ(ImportWizardSaveRules::StatementSizeKB(1023), 0u);
    EXPECT_EQ(ImportWizardSaveRules::StatementSizeKB(2048), 2u);
}

TEST(ImportModeAdvOptionTest, UncheckingExtendedInsertsClearsAndLocksTheSize)
{
    auto *dialog = TBaseForm::Create<TImportModeAdvOptionForm>(nullptr);
    // Both boxes are ticked first so that the size field is known to be enabled; otherwise the
    // checks after unticking could pass without anything having changed.
    dialog->ckUseExtendedInsert->setChecked(true);
    dialog->ckUseExtendedInsertMaxStatementSize->setChecked(true);
    EXPECT_TRUE(dialog->edMaxStatementSize->isEnabled());
    dialog->ckUseExtendedInsert->setChecked(false);
    // The dependent box is cleared as well as disabled, so it does not stay ticked behind a
    // disabled look.
    EXPECT_FALSE(dialog->ckUseExtendedInsertMaxStatementSize->isChecked());
    EXPECT_FALSE(dialog->ckUseExtendedInsertMaxStatementSize->isEnabled());
    EXPECT_FALSE(dialog->edMaxStatementSize->isEnabled());
    EXPECT_FALSE(dialog->laMaxStatementUnit->isEnabled());
    // The dialog was created without an owner, so the test releases it itself.
    dialog->Free();
}

TEST(ImportModeAdvOptionTest, HiddenRowsLeaveNoGap)
{
    auto *dialog = TBaseForm::Create<TImportModeAdvOptionForm>(nullptr);
    // Taken before any row is hidden, as the base for the shrink measured below.
    const int fullHeight = dialog->height();
    for (QCheckBox *row : dialog->findChildren<QCheckBox *>())
        row->setVisible(row == dialog->ckContinueOnErr);
    // Hiding the rows is followed by an explicit layout call, and the positions are read only
    // after it.
    dialog->UpdateLayout();
    EXPECT_EQ(dialog->ckContinueOnErr->y(), dialog->GetScaledValue(24));
    // The dialog loses 7 * 26 = 182 units, scaled as a whole. The remaining row moves up to the
    // top position, and the OK button must still lie below it and inside the shortened dialog.
    EXPECT_EQ(dialog->height(), fullHeight - dialog->GetScaledValue(7 * 26));
    EXPECT_GT(dialog->btOk->y(), dialog->ckContinueOnErr->y());
    EXPECT_LT(dialog->btOk->y() + dialog->btOk->height(), dialog->height());
    dialog->Free();
}

// Starts from a stored size of 1500 bytes, which is not a whole number of kilobytes, so a write by
// the dialog can be told from an untouched setting.
class ImportWizardAdvancedTest : public ImportWizardFrameTest {
protected:
    void SetUp() override
    {
        ImportWizardFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        addSource(writeSource(QStringLiteral("adv.csv"), "a\n1\n"));
        attach(false);
        void *accessor = facade.beginReadWriteAccess(import);
        kor::objectWriteUInt64(accessor, ImportProp::MultipleQueriesEachExecutionMaxStatementSize, 1500, -1);
        facade.endAccess(accessor);
    }
    // Opens the dialog, lets answer work it, and gives its modal result.
    void advanced(const std::function<int(TImportModeAdvOptionForm *)> &answer)
    {
        // Replaces the step that would show the dialog, so the click below returns once answer has
        // given its result.
        frame->FShowDialog = [answer](TBaseForm *dialog) {
            return answer(qobject_cast<TImportModeAdvOptionForm *>(dialog));
        };
        frame->btAdvancedClick();
    }
    // Puts a known size back between steps. The accessor is ended right after the write, before
    // the dialog reads the setting.
    void writeSize(quint64 bytes)
    {
        void *accessor = facade.beginReadWriteAccess(import);
        kor::objectWriteUInt64(accessor, ImportProp::MultipleQueriesEachExecutionMaxStatementSize, bytes, -1);
        facade.endAccess(accessor);
    }
    quint64 storedSize()
    {
        void *accessor = facade.beginReadAccess(import);
        const quint64 value =
            kor::objectReadUInt64(accessor, ImportProp::MultipleQueriesEachExecutionMaxStatementSize, -1);
        facade.endAccess(accessor);
        return value;
    }
};

TEST_F(ImportWizardAdvancedTest, TheSizeIsStoredInTheWholeKilobytesShownOrTyped)
{
    // OK pressed on the dialog's own button.
    const auto pressOk = [](TImportModeAdvOptionForm *dialog) {
        // Clicks the real button, so the modal result returned comes from the dialog's own
        // handling.
        QTest::mouseClick(dialog->btOk, Qt::LeftButton);
        return dialog->ModalResult();
    };
    QString shown;
    advanced([&shown, &pressOk](TImportModeAdvOptionForm *dialog) {
        shown = dialog->edMaxStatementSize->text();
        return pressOk(dialog);
    });
    EXPECT_EQ(shown, QStringLiteral("1"));
    // OK rewrites the size even when nothing was typed: 1500 is shown as 1 and comes back as 1024.
    EXPECT_EQ(storedSize(), 1024u) << "OK keeps the size as shown, in whole kilobytes";

    // Back to 1500, since the step before left 1024, the very value expected next.
    writeSize(1500);
    advanced([&pressOk](TImportModeAdvOptionForm *dialog) {
        dialog->edMaxStatementSize->setText(QStringLiteral("abc"));
        return pressOk(dialog);
    });
    EXPECT_EQ(storedSize(), 1024u) << "text that is no size keeps the shown kilobytes";

    writeSize(1500);
    advanced([](TImportModeAdvOptionForm *dialog) {
        dialog->edMaxStatementSize->setText(QStringLiteral("$10"));
        QTest::mouseClick(dialog->btCancel, Qt::LeftButton);
        return dialog->ModalResult();
    });
    EXPECT_EQ(storedSize(), 1500u) << "Cancel writes nothing";

    // Cancel left 1500 in place, so the same text can be confirmed now and must give 16 * 1024.
    advanced([&pressOk](TImportModeAdvOptionForm *dialog) {
        dialog->edMaxStatementSize->setText(QStringLiteral("$10"));
        return pressOk(dialog);
    });
    EXPECT_EQ(storedSize(), 16384u);
}

TEST_F(ImportWizardAdvancedTest, CheckBoxesShowAndStoreTheirSettings)
{
    writeBool(import, ImportProp::ContinueOnError, false);
    // Starts as the opposite of the stored value, so the check also fails if the dialog never
    // opens.
    bool shown = true;
    advanced([&shown](TImportModeAdvOptionForm *dialog) {
        shown = dialog->ckContinueOnErr->isChecked();
        dialog->ckContinueOnErr->setChecked(true);
        // Returns OK without pressing the button; the frame acts on the returned result when it
        // writes the boxes back.
        return int(mrOk);
    });
    EXPECT_FALSE(shown) << "the stored setting, not the dialog's own default";
    EXPECT_TRUE(readFlag(import, ImportProp::ContinueOnError));
}

} // namespace
