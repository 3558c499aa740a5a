// The import wizard's rules that need no libkor: what typed values become,
// the names suggested by the host, the import type of an extension, the
// caption while busy, the busy counter, the in-place combo editor and the
// stored preferences.
#include "ComboBoxEditLink.h"
#include "ImportTreeNodes.h"
#include "ImportWizardBusyState.h"
#include "ImportWizardOptions.h"
#include "ImportWizardSaveRules.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace libkorInterface;
using namespace ImportWizardSaveRules;

namespace {

// One typed text is put through all three row rules, so a case shows side by side how their
// results differ. The checked flag matters to the field-name row alone.
struct RowCase {
    const char *what;
    const char *text;
    bool checked;
    quint32 fieldNameRow, firstDataRow, lastDataRow;
};

class ImportSaveRowsTest : public ::testing::TestWithParam<RowCase> {};

// The three calls share nothing but the text; the case's description is printed with a failure to
// tell which row of the table it was.
TEST_P(ImportSaveRowsTest, TypedRowNumbersBecomeSettings)
{
    const RowCase &c = GetParam();
    EXPECT_EQ(FieldNameRowFromText(QString::fromLatin1(c.text), c.checked), c.fieldNameRow) << c.what;
    EXPECT_EQ(FirstDataRowFromText(QString::fromLatin1(c.text)), c.firstDataRow) << c.what;
    EXPECT_EQ(LastDataRowFromText(QString::fromLatin1(c.text)), c.lastDataRow) << c.what;
}

// A refused number and a text that is no number end differently: "-4" gives 0, 1 and 0, while
// "abc" and an empty field give 1, 2 and 0. With the box cleared, "5" still sets both data rows,
// but the field-name row becomes 0.
INSTANTIATE_TEST_SUITE_P(Rows, ImportSaveRowsTest,
                         ::testing::Values(RowCase{"a plain number", "3", true, 3, 3, 3},
                                           RowCase{"a negative row is refused", "-4", true, 0, 1, 0},
                                           RowCase{"not a number", "abc", true, 1, 2, 0},
                                           RowCase{"empty", "", true, 1, 2, 0},
                                           RowCase{"the row box cleared", "5", false, 0, 5, 5},
                                           RowCase{"blanks around", " 7 ", true, 7, 7, 7}));

TEST(ImportSaveRules, AnEncodingThatIsNoNumberBecomesUtf8)
{
    // 65001 is the code page number of UTF-8. It is the fallback for words, for empty text, for
    // negative numbers and for 99999999999, which does not fit into 32 bits.
    const std::pair<const char *, quint32> cases[] = {
        {"1252", 1252}, {"65001", 65001}, {"utf-8", 65001}, {"", 65001}, {"-5", 65001}, {"99999999999", 65001}};
    for (const auto &[text, codePage] : cases)
        EXPECT_EQ(EncodingFromText(QString::fromLatin1(text)), codePage) << text;
}

TEST(ImportSaveRules, TheKthSelectedMappingTakesTheKthSuggestedName)
{
    // Names are used up by selected mappings alone. The unselected second one takes none, so
    // "second" goes to the third mapping, and the fourth finds the list empty.
    const QList<std::optional<QString>> names =
        SuggestedNames({true, false, true, true}, {QStringLiteral("first"), QStringLiteral("second")});
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[0], QStringLiteral("first"));
    EXPECT_EQ(names[1], std::nullopt); // not selected
    EXPECT_EQ(names[2], QStringLiteral("second"));
    EXPECT_EQ(names[3], std::nullopt); // more mappings than names: keeps its own
}

TEST(ImportTreeNodes, AnExtensionGivesItsImportTypeWhateverItsCase)
{
    // Besides upper and lower case, the table covers the fallback: an empty or unknown extension
    // such as "exe" is read as text.
    const std::pair<const char *, TCMImportType> cases[] = {
        {"csv", ImportTypeCSV},   {"CSV", ImportTypeCSV},      {"Csv", ImportTypeCSV},
        {"XLSX", ImportTypeExcel}, {"xlsb", ImportTypeExcel},  {"db", ImportTypeParadox},
        {"dbf", ImportTypeDBase}, {"JSON", ImportTypeJSON},    {"accdb", ImportTypeMSAccessDatabase},
        {"parquet", ImportTypeParquet}, {"dat", ImportTypeText}, {"tsv", ImportTypeText},
        {"", ImportTypeText},     {"odbc", ImportTypeText},    {"exe", ImportTypeText}};
    for (const auto &[ext, type] : cases)
        EXPECT_EQ(GetImportTypeByFileExt(QString::fromLatin1(ext)), type) << ext;
}

TEST(ImportWizardCaption, TheTitleSaysWhatTheWizardIsDoing)
{
    struct Case {
        const char *profile, *progress;
        bool preparing, saving;
        const char *title;
    };
    // Parts are joined with " - " and end in the title, with the activity ahead of the profile. An
    // empty part leaves no separator behind, so with nothing to report the bare title remains.
    const Case cases[] = {
        {"", "", true, false, "Preparing - Import Wizard"},
        {"Daily", "", true, false, "Preparing - Daily - Import Wizard"},
        {"Daily", "", false, false, "Daily - Import Wizard"},
        {"", "", false, true, "Saving - Import Wizard"},
        {"", "40%", false, false, "40% - Import Wizard"},
        {"", "", false, false, "Import Wizard"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TImportWizardBusyState::ComposeCaption(QStringLiteral("Import Wizard"), QString::fromLatin1(c.profile),
                                                         QString::fromLatin1(c.progress), c.preparing, c.saving),
                  QString::fromLatin1(c.title));
}

// Begin and End work as a counter: Begin returns true when it locks and End when it unlocks, so
// the calls in between return false and leave the controls alone.
TEST(ImportWizardBusyState, OverlappingActionsKeepTheWizardLockedUntilTheLastEnds)
{
    QWidget frame;
    auto *layout = new QVBoxLayout(&frame);
    auto *edit = new QLineEdit;
    auto *button = new QPushButton;
    // Switched off before the lock, to show that unlocking restores the earlier state and does not
    // simply enable every control.
    auto *alreadyOff = new QCheckBox;
    alreadyOff->setEnabled(false);
    // The casts give the braced list one common type, which the range loop needs. Adding to the
    // layout makes the widgets children of the frame, which then owns them.
    for (QWidget *child : {static_cast<QWidget *>(edit), static_cast<QWidget *>(button),
                           static_cast<QWidget *>(alreadyOff)})
        layout->addWidget(child);
    // Declared after the frame, so it is destroyed first and the frame outlives it.
    TImportWizardBusyState busy(&frame);

    EXPECT_TRUE(busy.Begin());
    EXPECT_FALSE(busy.Begin());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(frame.isEnabled()) << "the frame itself is never locked";
    EXPECT_FALSE(busy.End()) << "the first action to end must not unlock the wizard";
    EXPECT_TRUE(busy.IsBusy());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(busy.End());
    EXPECT_FALSE(busy.IsBusy());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(alreadyOff->isEnabled()) << "a control disabled before stays disabled";
    EXPECT_FALSE(busy.End()) << "an end without a begin changes nothing";
    EXPECT_EQ(busy.Count(), 0);
}

// A control can appear while the wizard is busy. The lock has no earlier state for it, so
// unlocking must leave it as its maker set it.
TEST(ImportWizardBusyState, AControlMadeWhileLockedKeepsItsOwnState)
{
    QWidget frame;
    TImportWizardBusyState busy(&frame);
    busy.Begin();
    auto *late = new QPushButton(&frame);
    late->setEnabled(false);
    busy.End();
    EXPECT_FALSE(late->isEnabled());
}

// ---- The in-place combo editor

class ComboBoxEditLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.setColumnCount(3);
        node = new QTreeWidgetItem(&tree, {QStringLiteral("a.csv"), QStringLiteral("a.csv"), QStringLiteral("a")});
        // Records the column of every reported edit, so the tests can tell how many there were as
        // well as where.
        tree.OnEdited = [this](TVTEditTree *, QTreeWidgetItem *, int column) { edited.append(column); };
        const QStringList tables{QStringLiteral("people"), QStringLiteral("orders")};
        // The list lives only until SetUp returns, while the tests read the items afterwards, so
        // the link must not depend on this pointer later.
        link.SetupComboBoxItems(&tables);
    }
    // Members are destroyed in reverse order, so the link goes before the tree and the node it
    // edits.
    TVTEditTree tree;
    QTreeWidgetItem *node = nullptr;
    TComboBoxEditLink link;
    QList<int> edited;
};

// Follows one edit through prepare, begin, change and end, then calls the link again to see that a
// finished edit cannot be reopened or written to.
TEST_F(ComboBoxEditLinkTest, TheCellFollowsEveryChangeAndASecondEndDoesNothing)
{
    ASSERT_TRUE(link.PrepareEdit(&tree, node, 2));
    EXPECT_EQ(link.ComboBox()->currentText(), QStringLiteral("a"));
    // The cell's own text "a" is shown but not added to the choices, so the count stays at the two
    // tables.
    EXPECT_EQ(link.ComboBox()->count(), 2);
    EXPECT_TRUE(edited.isEmpty()) << "preparing is no edit";
    ASSERT_TRUE(link.BeginEdit());
    // Choosing an entry must reach the cell at once, without waiting for EndEdit, and must be
    // reported a single time for column 2.
    link.ComboBox()->setCurrentIndex(1);
    EXPECT_EQ(node->text(2), QStringLiteral("orders"));
    EXPECT_EQ(tree.FEditedText, QStringLiteral("orders"));
    EXPECT_EQ(edited, QList<int>{2});

    link.ComboBox()->setEditText(QStringLiteral("typed"));
    EXPECT_TRUE(link.EndEdit());
    EXPECT_EQ(node->text(2), QStringLiteral("typed"));
    // The combo box is still used here, so it has to outlive EndEdit; its later changes must
    // simply no longer reach the cell.
    link.ComboBox()->setEditText(QStringLiteral("after"));
    EXPECT_FALSE(link.EndEdit());
    EXPECT_FALSE(link.CancelEdit());
    EXPECT_FALSE(link.BeginEdit());
    EXPECT_EQ(node->text(2), QStringLiteral("typed")) << "an ended edit changes the cell no more";
}

TEST_F(ComboBoxEditLinkTest, AMissingItemListKeepsTheItemsAndAPlainTreeIsRefused)
{
    // A null list means no new items, not an empty list, so the two from SetUp remain.
    link.SetupComboBoxItems(nullptr);
    EXPECT_EQ(link.ItemList().size(), 2);
    QTreeWidget plain;
    auto *item = new QTreeWidgetItem(&plain);
    EXPECT_FALSE(link.PrepareEdit(&plain, item, 0));
    // The refused plain tree must not spoil the link for the next edit. Cancelling also works
    // without BeginEdit and leaves the cell's text alone.
    ASSERT_TRUE(link.PrepareEdit(&tree, node, 2));
    EXPECT_TRUE(link.CancelEdit());
    EXPECT_FALSE(link.CancelEdit());
    EXPECT_EQ(node->text(2), QStringLiteral("a"));
}

// ---- Stored preferences

class ImportWizardOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        // Points the settings at a temporary folder, so the tests neither read nor change the
        // user's own preferences.
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
    }
    // The variable belongs to the whole process, so it is removed again for the tests that follow.
    void TearDown() override { qunsetenv("ZELMORA_SETTINGS_DIR"); }
    // Writes a raw value the way it is stored. A failed ASSERT leaves this helper alone, not the
    // calling test, though the test is still marked as failed.
    static void writeMore(const char *name, quint32 value)
    {
        zplatform::SettingsKey key;
        ASSERT_TRUE(key.open(zplatform::SettingsRoot::CurrentUser,
                             QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\MoreOptions"), true));
        ASSERT_TRUE(key.writeDWord(QString::fromLatin1(name), value));
    }
    // GoogleTest makes a new fixture for every test, so each starts with an empty settings folder.
    QTemporaryDir settings;
};

TEST_F(ImportWizardOptionsTest, MissingValuesReadAsNothing)
{
    EXPECT_EQ(ImportWizardOptions::ReadDetectDataTypes(), std::nullopt);
    const STImportMoreOptions options = ImportWizardOptions::ReadMoreOptions();
    // The optionals are tested for having a value, not for what it is, so even a stored 0 would
    // make this fail.
    EXPECT_FALSE(options.LogHistoryImport || options.QueryCountImport || options.BufferCountImport);
}

TEST_F(ImportWizardOptionsTest, ANegativeCountIsRefusedInsteadOfBecomingHuge)
{
    writeMore("QueryCountImport", 0xFFFFFFFFu); // -1
    writeMore("BufferCountImport", 0);
    writeMore("LogHistoryImport", 1);
    const STImportMoreOptions options = ImportWizardOptions::ReadMoreOptions();
    EXPECT_EQ(options.QueryCountImport, std::nullopt);
    EXPECT_EQ(options.BufferCountImport, 0u) << "0 is passed on as 0";
    EXPECT_EQ(options.LogHistoryImport, true);
    // This is the smallest negative 32-bit number, the other end of the refused range. The 250
    // after it shows that a refusal does not stick once a proper value is stored.
    writeMore("QueryCountImport", 0x80000000u);
    EXPECT_EQ(ImportWizardOptions::ReadMoreOptions().QueryCountImport, std::nullopt);
    writeMore("QueryCountImport", 250);
    EXPECT_EQ(ImportWizardOptions::ReadMoreOptions().QueryCountImport, 250u);
}

TEST_F(ImportWizardOptionsTest, TogglingDetectDataTypesTwiceLeavesTheValueAsItWas)
{
    // Writes a known start first, because an unset preference reads as nothing and not as false.
    ASSERT_TRUE(ImportWizardOptions::WriteDetectDataTypes(false));
    EXPECT_EQ(ImportWizardOptions::ReadDetectDataTypes(), false);
    ASSERT_TRUE(ImportWizardOptions::WriteDetectDataTypes(true));
    ASSERT_TRUE(ImportWizardOptions::WriteDetectDataTypes(false));
    EXPECT_EQ(ImportWizardOptions::ReadDetectDataTypes(), false);
}

TEST(ImportWizardLog, TheLogIsLogImportTxtInTheLogFolder)
{
    // The options are global, so the path is put back at the end. The check between uses EXPECT,
    // which does not return early, so the last line is reached even when it fails.
    const QString saved = ZelmoraOptions.EffectiveLogsPath;
    ZelmoraOptions.EffectiveLogsPath = QStringLiteral("/tmp/zelmora logs");
    EXPECT_EQ(ImportWizardOptions::ImportLogFilePath(), QStringLiteral("/tmp/zelmora logs/LogImport.txt"));
    ZelmoraOptions.EffectiveLogsPath = saved;
}

} // namespace
