// The pipeline window as a designer: a new pipeline is saved through the
// designer's save flow (its name asked with the plain prompt, never the
// statement preview, since a pipeline is a file) into a pipeline file of
// its database's folder, which the database then lists and the window
// opens again, where it was last closed; closing it with unsaved changes
// asks whether to save them.
// The real core library over the MongoDB stand-in.
#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelineDesignMONGODB.h"
#include "AggregationPipelineStageDiagram.h"
#include "ControlFrame.h"
#include "AggregationPipelineStageStates.h"
#include "CMAggregationPipelineFile_MONGODB.h"
#include "CMBase.h"
#include "DesignerSampleFixture.h"
#include "KorFacadeTest.h"
#include "Localization.h"
#include "ObjectRegistryKeyPath.h"
#include "SettingsStore.h"
#include "PipelineWindowShowing.h"
#include "StandInDatabase.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "libkor.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>

namespace {

using designertest::waitUntil;

constexpr qint32 ProfilePath_MONGODB = 10; // option
constexpr qint32 SchemaPipelines = 22;

// The statement preview dialog, left with Cancel.
class CancelledSaveDialog : public ISaveDialogWithSQLPreview {
public:
    void SetParentBaseForm(TLibkorBaseForm *) override {}
    void SetAskNameTitle(const QString &) override {}
    void SetAskNameMessage(const QString &) override {}
    void SetAsNew(bool) override {}
    void SetupControls() override {}
    void SetObjectNameText(const QString &) override {}
    void FocusObjectName() override {}
    int ShowModal() override { return mrCancel; }
    QString EnteredObjectName() const override { return QString(); }
};

class AggregationPipelineSaveTest : public standin::ShopDatabaseTest {
protected:
    void SetUp() override
    {
        ShopDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(profiles.isValid());
        ASSERT_TRUE(facade.optionsSetStringProperty(facade.getOptions(), ProfilePath_MONGODB, profiles.path()));
        previousDialogs = DesignFormDialogs();
        previousShowPreview = ZelmoraOptions.ShowSQLPreviewOnSave;
        // The preview dialog would show if the window forgot it is a file.
        ZelmoraOptions.ShowSQLPreviewOnSave = true;
        SetDesignFormDialogs({
            .AskSaveChanges =
                [this](const QString &message) {
                    questions << message;
                    return answer;
                },
            .InputTextForSave =
                [this](const QString &title, const QString &message, QString &name) {
                    prompts << title + QLatin1Char('|') + message;
                    if (names.isEmpty())
                        return int(mrCancel);
                    name = names.takeFirst();
                    return int(mrOk);
                },
            .ShowWarningMessage = [this](const QString &text) { warnings << text; },
            .CreateSaveDialog =
                [this](TLibkorBaseForm *) -> std::unique_ptr<ISaveDialogWithSQLPreview> {
                    ++previewDialogs;
                    return std::make_unique<CancelledSaveDialog>();
                },
        });
    }
    void TearDown() override
    {
        SetDesignFormDialogs(previousDialogs);
        ZelmoraOptions.ShowSQLPreviewOnSave = previousShowPreview;
        delete window.data();
        QApplication::processEvents();
        stopCore();
    }

    // The shop database's folder: the connection's, then the database's.
    QString pipelineFolder() const { return profiles.filePath(QStringLiteral("stand-in/shop")); }
    // The pipeline files saved there, by name.
    QStringList savedFiles() const
    {
        return QDir(pipelineFolder()).entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name);
    }

    // A window over the saved pipeline file (nil: a new pipeline).
    void openWindow(void *pipelineFile)
    {
        window = TBaseForm::Create<TAggregationPipelineMONGODBForm>(nullptr);
        ASSERT_TRUE(standin::showPipelineWindow(window, database, pipelineFile));
    }

    // A new pipeline with one stage added by the user: modified.
    void openEditedWindow()
    {
        openWindow(nullptr);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(window->CanClose());
        EXPECT_FALSE(window->windowTitle().startsWith(QStringLiteral("* ")));
        const QString path = documents.filePath(QStringLiteral("open.js"));
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("db.orders.aggregate([{$match: {status: 'open'}}])");
        script.close();
        TAggregationPipelineMONGODBForm::AskImportStages() = [](int) { return 0; }; // replace
        window->ImportScriptFile(path);
        TAggregationPipelineDesignFrame *frame = window->PipelineDesignFrame();
        ASSERT_TRUE(waitUntil([&] { return frame->StageStates().Count() > 0 && !window->CanClose(); }));
        EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("* ")));
    }
    QString namePrompt() const
    {
        return Localization::rsAPSaveAsTitle + QLatin1Char('|') + Localization::rsAPPipelineName + QLatin1Char(':');
    }

    int answer = mrCancel;
    QStringList names;
    QStringList questions;
    QStringList prompts;
    QStringList warnings;
    int previewDialogs = 0;
    QPointer<TAggregationPipelineMONGODBForm> window;
    QTemporaryDir profiles;

private:
    TDesignFormDialogs previousDialogs;
    bool previousShowPreview = true;
};

} // namespace

TEST_F(AggregationPipelineSaveTest, SavingANewPipelineWritesItsFileUnderAFreeNameAndTheDatabaseListsIt)
{
    // A file of the folder takes its name, listed or not.
    ASSERT_TRUE(QDir().mkpath(pipelineFolder()));
    QFile taken(QDir(pipelineFolder()).filePath(QStringLiteral("taken.js")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("[]");
    taken.close();
    openEditedWindow();
    ASSERT_FALSE(HasFatalFailure());
    names = {QStringLiteral("taken"), QStringLiteral("open/orders")};
    window->acSave->trigger();
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 2 && !window->ThreadOpened(); }));

    EXPECT_EQ(prompts, QStringList({namePrompt(), namePrompt()}));
    EXPECT_EQ(warnings, QStringList{Localization::rsAPDuplicateName});
    EXPECT_EQ(previewDialogs, 0);
    // A "/" in the name stays inside the database's folder.
    EXPECT_EQ(savedFiles(), QStringList({QStringLiteral("open%2Forders.js"), QStringLiteral("taken.js")}));
    QFile saved(QDir(pipelineFolder()).filePath(QStringLiteral("open%2Forders.js")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray script = saved.readAll();
    EXPECT_TRUE(script.contains("$match")) << script.constData();
    EXPECT_TRUE(script.contains("orders")) << script.constData();
    // The window is saved and stays open.
    EXPECT_EQ(window->DirtyObject()->Name(), QStringLiteral("open/orders"));
    EXPECT_TRUE(window->CanClose());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("open/orders")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(questions.isEmpty());
    delete window.data();
    QApplication::processEvents();

    // The database lists both files as pipeline files.
    ASSERT_TRUE(fetcher.fetchAggregationPipelineFiles(database));
    std::vector<void *> listed;
    ASSERT_TRUE(waitUntil([&] { return (listed = ztest::KorTreeAccess{facade}.list(database, SchemaPipelines)).size() == 2; }));
    TCMAggregationPipelineFile_MONGODB file;
    file.FCCHandle = listed[0];
    {
        TCMAccessBracket bracket(file, TCMAccessBracket::Read);
        file.fetchProperties();
    }
    EXPECT_EQ(file.FName_Cache, QStringLiteral("open/orders"));
    EXPECT_EQ(QFileInfo(file.FPath_Cache).canonicalFilePath(), QFileInfo(saved).canonicalFilePath());
    EXPECT_EQ(file.FFileSize_Cache, script.size());
    EXPECT_TRUE(file.FModifyTime_Cache.isValid());
    EXPECT_EQ(file.GetObjectTypeString(), QStringLiteral("Aggregation Pipeline"));
    EXPECT_EQ(file.GetImageIndex(), 1);

    // Opened again, the window shows the saved stage, unmodified.
    openWindow(listed[0]);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(window->PipelineDesignFrame()->StageStates().Count(), 1);
    EXPECT_TRUE(window->CanClose());
    // Saved under a new name, its file follows; the other file stays.
    {
        TCMAccessBracket bracket(*window->DirtyObject(), TCMAccessBracket::ReadWrite);
        window->DirtyObject()->setName(QStringLiteral("renamed"));
    }
    window->PipelineDesignFrame()->OnControlChange(nullptr);
    ASSERT_FALSE(window->CanClose());
    window->acSave->trigger();
    ASSERT_TRUE(waitUntil([&] { return savedFiles().contains(QStringLiteral("renamed.js")) && !window->ThreadOpened(); }));
    EXPECT_EQ(savedFiles(), QStringList({QStringLiteral("renamed.js"), QStringLiteral("taken.js")}));
}

// Save As asks for a name even once the pipeline has one, and writes a
// second file under it; the first stays.
TEST_F(AggregationPipelineSaveTest, SaveAsAsksANameAndWritesASecondFile)
{
    openEditedWindow();
    ASSERT_FALSE(HasFatalFailure());
    names = {QStringLiteral("first")};
    window->acSave->trigger();
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 1 && !window->ThreadOpened(); }));
    prompts.clear();
    names = {QStringLiteral("second")};
    window->acSaveAs->trigger();
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 2 && !window->ThreadOpened(); }));
    EXPECT_EQ(prompts, QStringList{namePrompt()});
    EXPECT_EQ(savedFiles(), QStringList({QStringLiteral("first.js"), QStringLiteral("second.js")}));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("second")));
}

TEST_F(AggregationPipelineSaveTest, ClosingWithUnsavedChangesAsksWhetherToSave)
{
    struct Case {
        const char *name;
        int answer;
        QStringList names; // typed at the name prompt; none: Cancel
        bool closed;
        int saves; // pipeline files written
    };
    const Case cases[] = {
        {"Cancel keeps the window and its changes", mrCancel, {}, false, 0},
        {"No closes without saving", mrNo, {}, true, 0},
        {"Yes saves, then closes", mrYes, {QStringLiteral("open orders")}, true, 1},
        {"Yes with the name prompt cancelled keeps the window", mrYes, {}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(pipelineFolder()).removeRecursively();
        openEditedWindow();
        ASSERT_FALSE(HasFatalFailure());
        questions.clear();
        answer = c.answer;
        names = c.names;
        window->close();
        ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == c.saves && !window->ThreadOpened(); }));
        QApplication::processEvents();
        EXPECT_EQ(questions, QStringList{Localization::rsAPAskSaveChanges});
        EXPECT_EQ(!window->isVisible(), c.closed);
        EXPECT_EQ(previewDialogs, 0);
        if (!c.closed) {
            EXPECT_FALSE(window->CanClose());
            // A later save made by hand leaves the window open.
            // Each case its own name: the database still lists the earlier
            // cases' pipelines.
            names = {QStringLiteral("kept open: ") + QLatin1String(c.name)};
            window->acSave->trigger();
            ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == c.saves + 1 && !window->ThreadOpened(); }));
            QApplication::processEvents();
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->CanClose());
        }
        // Saved or given up: closing asks nothing more.
        questions.clear();
        window->close();
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_FALSE(window->isVisible());
        delete window.data();
        QApplication::processEvents();
    }
}

// The window of a saved pipeline keeps its place under the pipeline's own
// settings key, and comes back there when the pipeline is opened again.
// The key path is built from the wrappers the navigation tree keeps, so the
// database and its pipeline list are wrapped and read the way the tree does.
TEST_F(AggregationPipelineSaveTest, AReopenedPipelineWindowComesBackWhereItWasClosed)
{
    openEditedWindow();
    ASSERT_FALSE(HasFatalFailure());
    names = {QStringLiteral("placed")};
    window->acSave->trigger();
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 1 && !window->ThreadOpened(); }));
    delete window.data();
    QApplication::processEvents();
    ASSERT_TRUE(fetcher.fetchAggregationPipelineFiles(database));
    std::vector<void *> listed;
    ASSERT_TRUE(waitUntil([&] { return (listed = ztest::KorTreeAccess{facade}.list(database, SchemaPipelines)).size() == 1; }));
    TCMBase *schema = ObtainFilledCMBaseByHandle(database);
    ASSERT_NE(schema, nullptr);
    ObtainFilledCMBaseByHandle(schema->CCServer());
    SyncObjectChildList(schema, ObtainChildListKindOfObjectType(libkorInterface::AggregationPipelineFile_MONGODB));
    ASSERT_NE(ObtainCMBaseByHandle(listed[0], false), nullptr);

    openWindow(listed[0]);
    ASSERT_FALSE(HasFatalFailure());
    // Within the screen, where nothing moves it to fit.
    const QRect screen = window->screen()->availableGeometry();
    window->setGeometry(QRect(screen.topLeft() + QPoint(40, 30), screen.size() - QSize(120, 100)));
    QApplication::processEvents();
    const QRect placed = window->geometry(); // as wide at least as the window can be
    window->close();
    delete window.data();
    QApplication::processEvents();
    const QString key = ObtainObjectRegistryKeyPath(listed[0]) + QStringLiteral("\\Pos");
    EXPECT_TRUE(key.endsWith(QStringLiteral("\\AggregationPipeline\\placed\\Pos"))) << key.toStdString();
    zplatform::SettingsKey stored;
    EXPECT_TRUE(stored.openReadOnly(zplatform::SettingsRoot::CurrentUser, key));

    openWindow(listed[0]);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(window->geometry(), placed);
}

// A run option set on the Options node is part of the saved pipeline: the
// window opened again on the file shows it checked, and runs with it.
TEST_F(AggregationPipelineSaveTest, AllowDiskUseSetOnTheOptionsNodeIsKeptThroughSaveAndReopen)
{
    openEditedWindow();
    ASSERT_FALSE(HasFatalFailure());
    const auto optionsCheckBox = [this] { return standin::allowDiskUseOfOptionsNode(window->PipelineDesignFrame()); };
    QCheckBox *allowDiskUse = optionsCheckBox();
    ASSERT_NE(allowDiskUse, nullptr);
    ASSERT_FALSE(allowDiskUse->isChecked());
    QTest::mouseClick(allowDiskUse, Qt::LeftButton, {}, QPoint(4, allowDiskUse->height() / 2));
    ASSERT_TRUE(allowDiskUse->isChecked());
    names = {QStringLiteral("ondisk")};
    window->acSave->trigger();
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 1 && !window->ThreadOpened(); }));
    QFile saved(QDir(pipelineFolder()).filePath(QStringLiteral("ondisk.js")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\"allowDiskUse\": true"));
    delete window.data();
    QApplication::processEvents();

    ASSERT_TRUE(fetcher.fetchAggregationPipelineFiles(database));
    std::vector<void *> listed;
    ASSERT_TRUE(waitUntil([&] { return (listed = ztest::KorTreeAccess{facade}.list(database, SchemaPipelines)).size() == 1; }));
    openWindow(listed[0]);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(facade.aggregationPipelineFormObtainMQL(window->FCSFormHandle).contains(QStringLiteral("allowDiskUse")));
    allowDiskUse = optionsCheckBox();
    ASSERT_NE(allowDiskUse, nullptr);
    EXPECT_TRUE(allowDiskUse->isChecked());
    EXPECT_TRUE(window->CanClose());
}
