// A small table designer over the real core library and the sample SQLite
// database: an added column shows in the preview page's "Changes" and as a
// compared pair in "DDL"; a new table is named in the save dialog with the
// statement preview and is in the database file afterwards.
#include "CMHolder.h"
#include "DesignWithAIDockableBaseForm.h"
#include "DesignerSampleFixture.h"
#include "EEMemoSQLPreviewView.h"
#include "EEPairMemo.h"
#include "KorFacadeTest.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"
#include "SQLPreviewTabSheet.h"
#include "SaveDialogWithSQLPreview.h"
#include "ZelmoraControls.h"
#include "ZelmoraOptions.h"
#include "libolm.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {

using namespace designertest;
using namespace libkorInterface;

// Property numbers for readObject, list and writeString. A number means something only on its own
// kind of object: 3 leads from the context to the project, but on a field it is the type.
constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
constexpr qint32 ServerSchemas = 42;
constexpr qint32 SchemaTables = 15;
constexpr qint32 TableFields = 5;
constexpr qint32 FieldName = 0;
constexpr qint32 FieldType = 3;

// The designer: a page control with a first page and the preview page.
class TableDesigner : public TDesignDockableBaseForm
{
public:
    TCMObjectType GetDesignObjectType() override { return Table_SQLITE; }
    // The page control has to exist before the preview can be put in it. "Fields" is added first,
    // so Qt makes it the current tab and the preview starts hidden.
    void SetupControls() override
    {
        pages = new QTabWidget(this);
        (new QVBoxLayout(this))->addWidget(pages);
        pages->addTab(new QWidget, QStringLiteral("Fields"));
        CreateSQLPreviewTabSheet(pages);
        SetupSQLPreviewTabSheet();
    }
    void BuildTitleCaption() override { FTitleCap = QStringLiteral("Table"); }
    TSQLPreviewTabSheet *Page() const { return static_cast<TSQLPreviewTabSheet *>(FSQLPreviewTabSheet); }
    QTabWidget *pages = nullptr;
};

// A designer that can ask AI about its table.
class AITableDesigner : public TDesignWithAIDockableBaseForm
{
public:
    TCMObjectType GetDesignObjectType() override { return Table_SQLITE; }
    void BuildTitleCaption() override { FTitleCap = QStringLiteral("Table"); }
};

// The real dialog, answered as a user would: the name typed, then Save.
class TypedNameDialog : public ISaveDialogWithSQLPreview
{
public:
    // The wrapper owns the form it creates and gives it back with Free in its destructor.
    // APreviewSeen is kept as a reference, so the caller's string has to outlive the wrapper.
    TypedNameDialog(TLibkorBaseForm *AOwner, QString AName, QString &APreviewSeen)
        : dialog(TBaseForm::Create<TSaveDialogWithSQLPreviewForm>(AOwner)), name(std::move(AName)),
          previewSeen(APreviewSeen)
    {
    }
    ~TypedNameDialog() override { dialog->Free(); }
    void SetParentBaseForm(TLibkorBaseForm *AValue) override { dialog->SetParentBaseForm(AValue); }
    void SetAskNameTitle(const QString &AValue) override { dialog->SetAskNameTitle(AValue); }
    void SetAskNameMessage(const QString &AValue) override { dialog->SetAskNameMessage(AValue); }
    void SetAsNew(bool AValue) override { dialog->SetAsNew(AValue); }
    void SetupControls() override { dialog->SetupControls(); }
    void SetObjectNameText(const QString &AValue) override { dialog->SetObjectNameText(AValue); }
    void FocusObjectName() override { dialog->FocusObjectName(); }
    // Shows no window and runs no loop: it does in one call what the user would do and returns the
    // modal result that btOKClick leaves. The name goes in before the preview is read, because the
    // previewed statement contains it.
    int ShowModal() override
    {
        // isHidden is asked instead of isVisible, which would be false for each control of a
        // dialog that is not on screen.
        nameRowShown = !dialog->plClientTop->isHidden();
        inCodeEditor = dialog->SQLPreview()->Control()->findChild<TEEMemo *>() != nullptr;
        dialog->edObjectName->setText(name);
        previewSeen = dialog->SQLPreview()->Text();
        dialog->btOKClick();
        return dialog->ModalResult();
    }
    QString EnteredObjectName() const override { return dialog->EnteredObjectName(); }

    TSaveDialogWithSQLPreviewForm *dialog;
    QString name;
    QString &previewSeen;
    // Static, because the wrapper belongs to the code that asked the factory for it and may be
    // gone when the test checks the results. Nothing resets the two flags between tests.
    static inline bool nameRowShown = false;
    static inline bool inCodeEditor = false;
};

class SQLPreviewDesignerTest : public SampleWorkspaceTest {
protected:
    static void SetUpTestSuite()
    {
        loadChartLibraries();
        LoadLibolm();
        RegisterLibolmCallbacks();
        InstallSQLPreviewTabSheet();
        InstallEEMemoSQLPreviewView();
    }
    static void TearDownTestSuite()
    {
        // The factories are emptied while the editor library is still loaded, so they are gone
        // before the code their pages and views depend on.
        SetSQLPreviewPageFactory({});
        SetSQLPreviewViewFactory({});
        UnloadLibolm();
        unloadChartLibraries();
    }

    void SetUp() override
    {
        startCore({true, true, false});
        // A fatal assertion inside startCore leaves only startCore, so the failure has to be
        // looked for here before the core is used.
        if (HasFatalFailure())
            return;
        previewOption = ZelmoraOptions.ShowSQLPreviewOnSave;
        void *project = readObject(facade.getZelmoraContext(), ContextLocalProject);
        const std::vector<void *> servers = list(project, ProjectConnections);
        ASSERT_FALSE(servers.empty());
        // A fetch that returns true does not yet mean that the list is filled, so each one is
        // followed by a wait, and front() is taken only after the list is known to hold something.
        ASSERT_TRUE(fetcher.fetchServerChildren(servers.front()));
        ASSERT_TRUE(waitUntil([&] { return !list(servers.front(), ServerSchemas).empty(); }));
        server = servers.front();
        schema = list(server, ServerSchemas).front();
        ASSERT_TRUE(fetcher.fetchTables(schema, true));
        ASSERT_TRUE(waitUntil([&] { return named(list(schema, SchemaTables), "products") != nullptr; }));
    }

    // The designer goes first, while the core whose handles it holds is still running. Emptying
    // the dialogs matters too: the save test's factory captures that test's local variables, which
    // no longer exist here.
    void TearDown() override
    {
        if (opened)
            opened->Free();
        ZelmoraOptions.ShowSQLPreviewOnSave = previewOption;
        SetDesignFormDialogs({});
        stopCore();
    }

    void *readObject(void *object, qint32 property) { return ztest::KorTreeAccess{facade}.readObject(object, property); }
    std::vector<void *> list(void *object, qint32 property) { return ztest::KorTreeAccess{facade}.list(object, property); }
    void writeString(void *object, qint32 property, const std::string &value)
    {
        ztest::KorTreeAccess{facade}.writeString(object, property, value);
    }
    void *named(const std::vector<void *> &objects, const std::string &name)
    {
        for (void *object : objects)
            if (ztest::KorTreeAccess{facade}.readString(object, 0) == name)
                return object;
        return nullptr;
    }
    // Adds the column to the designer's working copy, so the database file does not change until a
    // save. It needs open() first, because it goes through designer. Passing -1 appends: "id"
    // followed by "label" comes out in that order in the save test.
    void addField(const std::string &name, const std::string &type)
    {
        void *working = designer->GetDirtyObjectHandle();
        void *accessor = facade.beginReadWriteAccess(working);
        void *field = kor::objectInsertNewObject(facade.FCCHandle, accessor, TableFields, TableField_SQLITE, -1);
        facade.endAccess(accessor);
        writeString(field, FieldName, name);
        writeString(field, FieldType, type);
    }
    void open(void *table) { designer = openDesigner<TableDesigner>(table); }
    template <class TDesigner> TDesigner *openDesigner(void *table)
    {
        TDesigner *made = TBaseForm::Create<TDesigner>();
        opened = made;
        int ready = 0;
        if (table) {
            // The table's holder is open, as the program's opener marks it.
            auto *holder = dynamic_cast<TCMHolder *>(ObtainCMBaseByHandle(kor::objectGetHolder(table), true));
            EXPECT_NE(holder, nullptr);
            if (holder)
                holder->setStatus(ssOpened);
        }
        // A null table asks for a new object in schema; an existing table is passed without one.
        // The callback counts into a local variable, so the wait for exactly one call comes before
        // the return.
        made->PrepareShowLibkor(ccSQLITE, table, table ? nullptr : schema, false, nullptr,
                                [&](TDesignDockableBaseForm *) { ++ready; });
        made->resize(900, 600);
        made->show();
        EXPECT_TRUE(waitUntil([&] { return ready == 1; })) << made->windowTitle().toStdString();
        return made;
    }
    // Opens the database file on its own and not through the object tree, so it tells what was
    // written to disk. Any failure to open counts as "not there". The local opened hides the
    // member of the same name.
    bool tableInFile(const char *table)
    {
        auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
        const QByteArray path =
            documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db")).toUtf8();
        char *error = nullptr;
        void *opened = get()->openSqliteTable(path.constData(), table, &error);
        kor::stringFree(error);
        if (opened)
            get()->freeResultSet(opened);
        return opened != nullptr;
    }

    void *server = nullptr;
    void *schema = nullptr;
    QPointer<TableDesigner> designer;
    QPointer<TDesignDockableBaseForm> opened;
    bool previewOption = true;
};

TEST_F(SQLPreviewDesignerTest, AnAddedColumnShowsInChangesAndAsAComparedPairInDDL)
{
    open(named(list(schema, SchemaTables), "products"));
    TSQLPreviewTabSheet *page = designer->Page();
    ASSERT_NE(page, nullptr);
    // The page has to be the visible tab, because a hidden one asks for no texts when refreshed.
    designer->pages->setCurrentWidget(page);
    EXPECT_TRUE(page->LeftNoChangePanel()->isVisible()) << "nothing edited yet";

    addField("weight", "REAL");
    page->RefreshControls();
    EXPECT_EQ(page->LeftMemo()->EEMemoText(), QStringLiteral("ALTER TABLE \"products\" ADD COLUMN \"weight\" REAL;\n"));

    // Tab 1 is the DDL view: the stored definition on the left, without the new column, and the
    // working copy on the right, with it.
    page->UnderlineTabControl()->SetTabIndex(1);
    page->RefreshControls();
    EXPECT_TRUE(page->IsComparingText());
    EXPECT_TRUE(page->RightPanel()->isVisible());
    EXPECT_FALSE(page->LeftMemo()->EEMemoText().contains(QStringLiteral("weight")));
    EXPECT_TRUE(page->RightMemo()->EEMemoText().contains(QStringLiteral("\"weight\" REAL")));
}

TEST_F(SQLPreviewDesignerTest, ANewTableIsNamedInTheSaveDialogAndIsInTheDatabaseAfterwards)
{
    QString previewSeen;
    TDesignFormDialogs dialogs;
    dialogs.CreateSaveDialog = [&](TLibkorBaseForm *owner) {
        return std::unique_ptr<ISaveDialogWithSQLPreview>(new TypedNameDialog(owner, QStringLiteral("parcels"), previewSeen));
    };
    SetDesignFormDialogs(dialogs);
    ZelmoraOptions.ShowSQLPreviewOnSave = true;

    open(nullptr);
    addField("id", "INTEGER");
    addField("label", "TEXT");
    EXPECT_FALSE(tableInFile("parcels"));
    designer->acSaveExecute(nullptr);
    // The save can go on after acSaveExecute returns, so its results are read only when
    // ThreadOpened is false.
    ASSERT_TRUE(waitUntil([&] { return !designer->ThreadOpened(); }));
    EXPECT_TRUE(TypedNameDialog::nameRowShown) << "a new object asks its name";
    EXPECT_TRUE(TypedNameDialog::inCodeEditor);
    EXPECT_EQ(previewSeen, QStringLiteral("CREATE TABLE \"parcels\" (\n  \"id\" INTEGER,\n  \"label\" TEXT\n);\n"));
    EXPECT_TRUE(tableInFile("parcels"));
    EXPECT_FALSE(designer->IsNewDesignForm());
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Table"));
}

TEST_F(SQLPreviewDesignerTest, AnAIDefinitionOfTheTableBecomesItsWorkingCopyAndMarksTheDesignerModified)
{
    AITableDesigner *ai = openDesigner<AITableDesigner>(named(list(schema, SchemaTables), "products"));
    ASSERT_FALSE(ai->windowTitle().startsWith(QStringLiteral("* ")));
    // The request goes with the table's own definition, the one compared.
    TAIAssistantQueryUserInfo_GeneralDesign *info = ai->ObtainGeneralDesignUserInfo();
    EXPECT_EQ(info->ServerConnType, ccSQLITE);
    EXPECT_FALSE(info->IsNewForm);
    ASSERT_TRUE(info->OriginalDDL.startsWith(QStringLiteral("CREATE TABLE \"products\" ("))) << info->OriginalDDL.toStdString();
    // The answer is the designer's own definition with one column put in before the closing
    // "\n);". Everything else stays the same, so the comparison has to come down to a single ADD
    // COLUMN.
    const QString answer = QString(info->OriginalDDL).replace(QStringLiteral("\n);"), QStringLiteral(",\n  \"weight\" REAL\n);"));

    // An answer that is no table leaves the designer as it was.
    ai->ApplyGeneralDesignResult(nullptr, QStringLiteral("SELECT 1;"));
    EXPECT_FALSE(ai->windowTitle().startsWith(QStringLiteral("* ")));

    ai->ApplyGeneralDesignResult(nullptr, answer);
    EXPECT_TRUE(ai->windowTitle().startsWith(QStringLiteral("* "))) << ai->windowTitle().toStdString();
    // Asks the core's form directly instead of reading a preview page. Type 0 is the change
    // statement, worked out from the working copy that the answer has just replaced.
    EXPECT_EQ(facade.designFormObtainSQLForPreviewType(ai->CSFormHandle(), 0),
              QByteArray("ALTER TABLE \"products\" ADD COLUMN \"weight\" REAL;\n"));
}

} // namespace
