// Under a catalogue that brackets every entry, the workspace window shows
// no word of its own: not in its title, tabs, menus, tool bar, object list,
// info pane, status bar or hints.
#include "WorkspaceWindowFixture.h"

#include "../common/PseudoTranslation.h"

namespace {

class WorkspaceTextsTest : public WorkspaceWindowFixture {};

TEST_F(WorkspaceTextsTest, ANewWorkspaceWindowShowsOnlyCatalogueTexts)
{
    TPseudoTranslation translation;
    TChartsWorkspaceDesignForm *window = openNewWorkspace();
    ASSERT_NE(window, nullptr);
    // The product's name is the same in every language; the lines of the
    // object information are captioned by the core library.
    const QStringList productName{QStringLiteral("Zelmora"), QStringLiteral("BI")};
    QWidget *objectInfo = window->findChild<QWidget *>(QStringLiteral("plObjectInfo"));
    ASSERT_NE(objectInfo, nullptr);
    const QStringList coreTexts = TPseudoTranslation::UntranslatedTexts(objectInfo, productName);
    QStringList found;
    for (const QString &hit : TPseudoTranslation::UntranslatedTexts(window, productName))
        if (!coreTexts.contains(hit) && !found.contains(hit))
            found << hit;
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
