// The chart theme chosen for a workspace is the document's: the charts
// library reads and writes it through libkor, a change is an undoable edit
// that asks to be saved, and a saved workspace reopens with its theme.
#include "ChartsWorkspaceTestSupport.h"

#include "KorInterface.h"
#include "TarnAbi.h"
#include "libkor.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using namespace libkorInterface;
using chartstest::openFromProgramFolder;

using ObtainThemeFn = std::int32_t (*)(void *);
using UpdateThemeFn = void (*)(void *, std::int32_t);

// Both pointers stay null when a library or symbol cannot be found, so they must be checked before
// a call; the fixture's SetUp does that.
struct ThemeEntries {
    ObtainThemeFn obtain = nullptr;
    UpdateThemeFn update = nullptr;
};

// The charts library stays loaded for the whole run, as the program keeps it.
const ThemeEntries &themeEntries()
{
    // The lambda runs once, on the first call, and later calls reuse its result. The library
    // handles are never closed, because the function pointers would dangle after an unload.
    static const ThemeEntries entries = [] {
        ThemeEntries found;
        void *meru = openFromProgramFolder("libmeru.so");
        // If libmeru.so does not open, libtarn.so is not tried and both entries stay null.
        void *tarn = meru ? openFromProgramFolder("libtarn.so") : nullptr;
        if (tarn) {
            // dlsym yields an untyped pointer, so the compiler cannot check these casts: the
            // function types above must match the library's signatures exactly.
            found.obtain = reinterpret_cast<ObtainThemeFn>(dlsym(tarn, "dv_workspaceObtainChartTheme"));
            found.update = reinterpret_cast<UpdateThemeFn>(dlsym(tarn, "dv_workspaceUpdateChartTheme"));
        }
        return found;
    }();
    return entries;
}

// Reads the file itself rather than asking the program, so it shows what a save really wrote. A
// missing member or invalid JSON gives an empty string, while a file that cannot be opened gives a
// marker no theme name equals.
QString chartThemeInFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("chartTheme")).toString();
}

class WorkspaceChartThemeTest : public chartstest::ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        chartstest::ChartsWorkspaceTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test calls through a
        // null pointer.
        ASSERT_NE(themeEntries().obtain, nullptr);
        ASSERT_NE(themeEntries().update, nullptr);
    }
    bool needsSave(void *service)
    {
        // Only the first answer is used; canClose is there because the call fills both.
        bool needSave = false, canClose = false;
        facade.chartsWorkspaceFormPrepareClose(service, needSave, canClose);
        return needSave;
    }
    std::int32_t theme(void *service) { return themeEntries().obtain(facade.chartsWorkspaceObtainDVContext(service)); }
    void choose(void *service, std::int32_t style)
    {
        themeEntries().update(facade.chartsWorkspaceObtainDVContext(service), style);
    }
};

TEST_F(WorkspaceChartThemeTest, ChosenThemeIsSavedAndComesBackOnReopen)
{
    const QString path = documents.filePath(QStringLiteral("themed.zbi"));
    // The file names a theme other than the dark one chosen below, so the test covers both reading
    // a stored theme and replacing it.
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1, "id": "ws-1",
                        "chartTheme": "light", "objects": []})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());
    EXPECT_EQ(theme(service), DVChartThemeStyleLight);
    EXPECT_FALSE(needsSave(service));

    choose(service, DVChartThemeStyleDark);
    EXPECT_EQ(theme(service), DVChartThemeStyleDark);
    EXPECT_TRUE(needsSave(service));
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    EXPECT_EQ(chartThemeInFile(path), QStringLiteral("dark"));

    // A second service has seen none of the edits above, so the dark theme it reports has to come
    // from the file.
    void *again = newService();
    ASSERT_TRUE(openFile(again, path));
    EXPECT_EQ(theme(again), DVChartThemeStyleDark);
}

TEST_F(WorkspaceChartThemeTest, ThemeChangeIsOneUndoableStep)
{
    const QString path = documents.filePath(QStringLiteral("undo.zbi"));
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1, "id": "ws-1", "objects": []})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    // A file without a theme follows the program's theme.
    EXPECT_EQ(theme(service), DVChartThemeStyleDefault);

    choose(service, DVChartThemeStyleDark);
    EXPECT_TRUE(needsSave(service));
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(theme(service), DVChartThemeStyleDefault);
    // Undoing the only edit returns the workspace to its state on opening, so the need to save
    // goes away too.
    EXPECT_FALSE(needsSave(service));
    ASSERT_TRUE(facade.chartsWorkspaceFormRedo(service));
    EXPECT_EQ(theme(service), DVChartThemeStyleDark);
}

TEST_F(WorkspaceChartThemeTest, NewWorkspaceStartsLightWithNothingToSave)
{
    void *service = newService();
    facade.designFormPrepareNewObject(service, localProject(), ChartsWorkspace);
    facade.openFormService(service);
    // The first choice on a new workspace takes effect without counting as an edit: nothing to
    // save and no undo step.
    choose(service, DVChartThemeStyleLight);
    EXPECT_EQ(theme(service), DVChartThemeStyleLight);
    EXPECT_FALSE(needsSave(service));
    EXPECT_FALSE(facade.chartsWorkspaceFormUndo(service)) << "nothing to undo";
    EXPECT_EQ(theme(service), DVChartThemeStyleLight);

    // A choice the user makes afterwards is an edit.
    choose(service, DVChartThemeStyleDark);
    EXPECT_TRUE(needsSave(service));
}

} // namespace
