// The statement preview page of the designers: which editors, titles and
// panels each view shows for the texts the form gives, and its caption.
#include "EEPairMemo.h"
#include "LibkorBaseForm.h"
#include "SQLPreviewTabSheet.h"
#include "ZelmoraControls.h"
#include "libolm.h"

#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A form whose preview texts the test sets.
class PreviewForm : public TLibkorBaseForm
{
public:
    QByteArray statement, before, after;
    bool isNew = false;
    bool single = false;

    // Type 0 is the change statement, 1 the definition before the edit and any other value the one
    // after it. The tests set the three texts freely, so they need not fit together.
    QByteArray ObtainSQLForPreviewType(quint8 APreviewType) override
    {
        return APreviewType == 0 ? statement : APreviewType == 1 ? before : after;
    }
    bool GetIsNewDesignForm() override { return isNew; }
    bool IsSingleSQLPreview() override { return single; }
};

// One row of the view test: the fields up to after are what the form is given, the rest what the
// page must show for it.
struct ViewCase {
    const char *name;
    int view; // 0 Changes, 1 DDL
    bool isNew;
    const char *statement, *before, *after;
    // What shows afterwards.
    bool noChanges;
    bool rightHalf;
    bool comparing;
    const char *leftText;
};

// The texts are chosen to give a wrong source away. The new object, for example, has "CREATE TABLE
// old (a);" as its before text, which must not appear: a new object has nothing to compare with,
// so one editor shows "CREATE TABLE t (a);".
const ViewCase viewCases[] = {
    {"EmptyChangesShowNoChanges", 0, false, "", "", "", true, false, false, ""},
    {"ChangesShowTheStatement", 0, false, "ALTER TABLE t ADD COLUMN c;", "", "", false, false, false,
     "ALTER TABLE t ADD COLUMN c;"},
    {"DDLOfANewObjectIsOneEditorAtFullWidth", 1, true, "CREATE TABLE t (a);", "CREATE TABLE old (a);",
     "CREATE TABLE t (a);", false, false, false, "CREATE TABLE t (a);"},
    {"DDLOfAnUnchangedObjectIsOneEditor", 1, false, "", "CREATE TABLE t (a);", "CREATE TABLE t (a);", false, false,
     false, "CREATE TABLE t (a);"},
    {"DDLOfAChangedObjectIsTwoEditorsCompared", 1, false, "", "CREATE TABLE t (a);", "CREATE TABLE t (a, b);", false,
     true, true, "CREATE TABLE t (a);"},
};

// GoogleTest finds this function by its name and prints the row's name in failure messages instead
// of its bytes.
void PrintTo(const ViewCase &c, std::ostream *os) { *os << c.name; }

class SQLPreviewTabSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibolm();
        RegisterLibolmCallbacks();
        InstallSQLPreviewTabSheet();
    }
    static void TearDownTestSuite()
    {
        SetSQLPreviewPageFactory({});
        UnloadLibolm();
    }

    // A fatal failure here makes GoogleTest skip the test body, so no test goes on without the
    // editor library.
    void SetUp() override { ASSERT_EQ(LibolmLoadStatus(), 3); }

    void TearDown() override
    {
        if (form)
            form->Free();
    }

    // The form with a page control holding a first page and the preview.
    TSQLPreviewTabSheet *Make(libkorInterface::TCCConnType AConnType = libkorInterface::ccSQLITE, bool ASingle = false)
    {
        // Replaces form and pages without freeing an earlier form, so a test that calls Make twice
        // has to free the first one itself, as the MongoDB test does.
        form = TBaseForm::Create<PreviewForm>();
        form->single = ASingle;
        form->SetCCConnType(AConnType);
        pages = new QTabWidget(form);
        (new QVBoxLayout(form))->addWidget(pages);
        pages->addTab(new QWidget, QStringLiteral("General"));
        form->CreateSQLPreviewTabSheet(pages);
        form->CreateSQLPreviewTabSheet(pages); // once only
        form->SetupSQLPreviewTabSheet();
        form->resize(800, 500);
        // The window is shown with "General" in front, so the preview is still hidden and a test
        // can set the form's texts before the page asks for them.
        form->show();
        return static_cast<TSQLPreviewTabSheet *>(form->SQLPreviewTabSheet());
    }

    PreviewForm *form = nullptr;
    QTabWidget *pages = nullptr;
};

class SQLPreviewViews : public SQLPreviewTabSheetTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(SQLPreviewViews, ShowWhatTheFormGives)
{
    const ViewCase &c = GetParam();
    TSQLPreviewTabSheet *page = Make();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(pages->count(), 2);
    form->isNew = c.isNew;
    form->statement = c.statement;
    form->before = c.before;
    form->after = c.after;
    page->UnderlineTabControl()->SetTabIndex(c.view);
    pages->setCurrentWidget(page);
    page->RefreshControls();

    // isHidden reads the page's own choice for the panel; isVisible would also depend on the
    // parents being shown.
    EXPECT_EQ(!page->LeftNoChangePanel()->isHidden(), c.noChanges);
    EXPECT_EQ(!page->LeftMemoPanel()->isHidden(), !c.noChanges);
    EXPECT_EQ(!page->RightPanel()->isHidden(), c.rightHalf);
    EXPECT_EQ(!page->LeftTitlePanel()->isHidden(), c.rightHalf) << "titles only beside each other";
    EXPECT_EQ(page->IsComparingText(), c.comparing);
    EXPECT_EQ(page->LeftMemo()->TextComparatorIsActive(), c.comparing);
    EXPECT_EQ(page->LeftMemo()->PairMemo() == page->RightMemo(), c.comparing);
    EXPECT_EQ(page->LeftMemo()->EEMemoText(), QString::fromLatin1(c.leftText));
    const int mainWidth = page->LeftPanel()->parentWidget()->width();
    // With two halves the left one takes the integer half, so a main width of 781 would give 390.
    EXPECT_EQ(page->LeftPanel()->width(), c.rightHalf ? mainWidth / 2 : mainWidth);
    if (c.rightHalf)
        EXPECT_EQ(page->RightMemo()->EEMemoText(), QString::fromLatin1(c.after));
}

INSTANTIATE_TEST_SUITE_P(Views, SQLPreviewViews, ::testing::ValuesIn(viewCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SQLPreviewTabSheetTest, LeavingTheComparisonUnpairsTheEditors)
{
    TSQLPreviewTabSheet *page = Make();
    form->before = "CREATE TABLE t (a);";
    form->after = "CREATE TABLE t (a, b);";
    pages->setCurrentWidget(page);
    page->UnderlineTabControl()->SetTabIndex(1);
    page->RefreshPreview();
    // The comparison is first asserted to be on, as the checks below would also pass on a page
    // that had never compared anything.
    ASSERT_TRUE(page->IsComparingText());
    page->UnderlineTabControl()->SetTabIndex(0);
    page->RefreshPreview();
    EXPECT_FALSE(page->IsComparingText());
    EXPECT_EQ(page->LeftMemo()->PairMemo(), nullptr);
    EXPECT_FALSE(page->LeftMemo()->TextComparatorIsActive());
    EXPECT_EQ(page->LeftPanel()->width(), page->LeftPanel()->parentWidget()->width());
}

TEST_F(SQLPreviewTabSheetTest, AHiddenPageRefreshesOnlyWhenItShows)
{
    TSQLPreviewTabSheet *page = Make();
    form->statement = "DROP TABLE t;";
    pages->setCurrentIndex(0);
    page->RefreshControls();
    EXPECT_EQ(page->LeftMemo()->EEMemoText(), QString()) << "hidden: nothing asked";
    pages->setCurrentWidget(page);
    // No refresh is called after the switch: bringing the page to the front has to fetch the text
    // by itself.
    EXPECT_EQ(page->LeftMemo()->EEMemoText(), QStringLiteral("DROP TABLE t;"));
}

TEST_F(SQLPreviewTabSheetTest, TheCaptionNamesScriptsForMongoDB)
{
    TSQLPreviewTabSheet *page = Make(libkorInterface::ccMONGODB);
    EXPECT_EQ(page->Caption(), QStringLiteral("Script Preview"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Script Preview"));
    form->Free();
    page = Make(libkorInterface::ccSQLITE);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("SQL Preview"));
}

TEST_F(SQLPreviewTabSheetTest, ASingleStatementFormHasNoViewSwitch)
{
    TSQLPreviewTabSheet *page = Make(libkorInterface::ccSQLITE, true);
    form->statement = "CREATE VIEW v AS SELECT 1;";
    // This text is a decoy: if the page asked for the definition as well, it would turn up in an
    // editor.
    form->after = "not asked";
    pages->setCurrentWidget(page);
    page->RefreshControls();
    // With one statement there is nothing to switch between, so no tab control is made and callers
    // have to reckon with null.
    EXPECT_EQ(page->UnderlineTabControl(), nullptr);
    EXPECT_TRUE(page->RightPanel()->isHidden());
    EXPECT_EQ(page->LeftMemo()->EEMemoText(), QStringLiteral("CREATE VIEW v AS SELECT 1;"));
    EXPECT_TRUE(page->LeftMemo()->GetShowLineNumber());
}

TEST_F(SQLPreviewTabSheetTest, CopyTakesTheSelectionOrTheWholeText)
{
    TSQLPreviewTabSheet *page = Make();
    form->statement = "DROP TABLE t;";
    pages->setCurrentWidget(page);
    // Nothing is selected yet, so the copy falls back on the whole text.
    page->CopyFromEditor(page->LeftMemo());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("DROP TABLE t;"));
    // Columns count from 0 and the end is not included: in "DROP TABLE t;" the T stands at 5 and
    // the last E at 9, so 5 to 10 is "TABLE".
    page->LeftMemo()->SetSelectionStart(0, 5);
    page->LeftMemo()->SetSelectionEnd(0, 10);
    page->CopyFromEditor(page->LeftMemo());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("TABLE"));
}

} // namespace
