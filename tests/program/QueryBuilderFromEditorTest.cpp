// The query builder as the data-source designer's query editor opens it: the
// editor's Query Builder button hands over the selection or the statement at
// the caret, and Build puts the built SQL back in its place. The sample
// workspace's SQLite connection stands behind the editor.
#include "WorkspaceWindowDesignerFixture.h"

#include "ChartsDataSourceDesignForm.h"
#include "EEMemo.h"
#include "NodeEditorHost.h"
#include "QueryBuilderCallbacks.h"
#include "QueryBuilderForm.h"
#include "QueryNodeEditor.h"
#include "QueryNodeEditorMemo.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "libolm.h"
#include "libwyseDLL.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using designertest::waitUntil;

class QueryBuilderFromEditorTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    static void SetUpTestSuite()
    {
        WorkspaceWindowDesignerTest::SetUpTestSuite();
        if (!LibolmHandle())
            LoadLibolm();
        RegisterLibolmCallbacks();
        LoadLibwyse();
        RegisterQueryBuilderCallbacks();
    }

    // A new query in the designer of the sample's first data source, on its
    // connection's schema "main".
    TChartsDataSourceQueryForm *openNewQuery()
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        const QList<void *> dataSources = source.DataSources();
        if (dataSources.isEmpty())
            return nullptr;
        workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, dataSources.first());
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        auto *designer = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
        if (!designer || !waitUntil([&] { return !designer->IsPreparing() && serverOf(designer); }))
            return nullptr;
        TSourceTreeNode *server = serverOf(designer);
        designer->SourceTree()->setCurrentItem(server);
        designer->SourceTreeDoubleClicked(server);
        if (!waitUntil([&] { return server->Data.FetchedChild && !designer->IsNodeAnimating(server); }))
            return nullptr;
        TSourceTreeNode *schema =
            TChartsDataSourceDesignForm::FindChildNodeByNameAndType(server, QStringLiteral("main"), itSchema);
        if (!schema)
            return nullptr;
        designer->SourceTree()->setCurrentItem(schema);
        TNodeEditorHost *host = designer->NodeEditorHost();
        host->AddQueryInDiagram(nullptr);
        TChartsDataSourceQueryForm *view = host->QueryView();
        if (!view || !waitUntil([&] { return !view->IsLoading() && view->btQB->isEnabled(); }))
            return nullptr;
        return view;
    }
    static TSourceTreeNode *serverOf(TChartsDataSourceDesignForm *designer)
    {
        for (TSourceTreeNode *section :
             {designer->ProjectSectionNode(), designer->DanglingSectionNode(), designer->WorkspaceSectionNode()})
            for (int i = 0; section && i < section->childCount(); ++i)
                if (auto *node = static_cast<TSourceTreeNode *>(section->child(i));
                    node->Data.Name == QStringLiteral("Zelmora Sample"))
                    return node;
        return nullptr;
    }

    // What the builder window did after the Query Builder button was pressed.
    struct Outcome {
        bool shown = false;
        bool stayedOpen = false; // still open once the statement was parsed
    };
    // Presses the editor's Query Builder button; while the builder is open
    // and the statement has been taken over, Build is pressed.
    Outcome pressQueryBuilder(TChartsDataSourceQueryForm *view)
    {
        Outcome outcome;
        QElapsedTimer openFor;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *form = qobject_cast<TQueryBuilderForm *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            if (!outcome.shown) {
                outcome.shown = true;
                openFor.start();
            }
            // The parse runs once the window shows; a refused statement
            // closes it well before this.
            if (openFor.elapsed() < 400)
                return;
            outcome.stayedOpen = true;
            poll.stop();
            QTest::mouseClick(form->btBuild(), Qt::LeftButton);
        });
        poll.start();
        QTest::mouseClick(view->btQB, Qt::LeftButton);
        poll.stop();
        QApplication::processEvents();
        return outcome;
    }
    static QString editorText(TChartsDataSourceQueryForm *view)
    {
        return QString::fromUtf8(view->FEEMemo->GetTextPointer());
    }
};

// Each kind of editor text: what the builder takes over, whether it stays
// open, what the user is told and what the editor holds after Build.
TEST_F(QueryBuilderFromEditorTest, TheQueryBuilderButtonTakesTheStatementAtTheCaretAndPutsTheBuiltOneBack)
{
    struct Case {
        const char *name;
        QString text;
        qint64 caret;                  // -1: the whole text selected
        bool stayedOpen;
        QString box;                   // what the user is told, empty for nothing
        QString kept;                  // text of the editor that stays as it was
        QString built;                 // a part of the built statement
    };
    const QString two = QStringLiteral("SELECT order_id FROM orders;\n\n  SELECT customer_id FROM orders");
    const Case cases[] = {
        {"an empty editor opens an empty builder", QString(), 0, true, QString(), QString(), QStringLiteral("SELECT")},
        {"blanks only open an empty builder", QStringLiteral("  \n"), 3, true, QString(), QStringLiteral("  \n"),
         QStringLiteral("SELECT")},
        {"a select is taken over", QStringLiteral("SELECT order_id FROM orders"), 3, true, QString(), QString(),
         QStringLiteral("order_id")},
        {"the statement at the caret alone is taken over and replaced", two, two.indexOf(QStringLiteral("customer_id")),
         true, QString(), QStringLiteral("SELECT order_id FROM orders;\n\n  "), QStringLiteral("customer_id")},
        {"a statement of another kind is refused", QStringLiteral("DELETE FROM orders"), 2, false,
         QStringLiteral("Query Builder only supports select-statement"), QStringLiteral("DELETE FROM orders"),
         QString()},
        {"several selected statements are refused", QStringLiteral("SELECT 1; SELECT 2"), -1, false,
         QStringLiteral("Query Builder does not support multi-statement"), QStringLiteral("SELECT 1; SELECT 2"),
         QString()},
    };
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr) << boxes().join(QLatin1Char('\n')).toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes().clear();
        view->SetQueryText(c.text);
        TEEMemo *memo = view->FEEMemo;
        if (c.caret < 0) {
            memo->SetSelectionStart(0, 0);
            memo->SetSelectionEnd(0, memo->GetTextLength());
        } else {
            memo->GotoPosition(c.caret);
        }
        const Outcome outcome = pressQueryBuilder(view);
        // A refused statement closes the window before it is seen.
        EXPECT_EQ(outcome.stayedOpen, c.stayedOpen);
        EXPECT_EQ(boxes().join(QLatin1Char('\n')), c.box);
        const QString after = editorText(view);
        EXPECT_TRUE(after.startsWith(c.kept)) << after.toStdString();
        if (c.stayedOpen) {
            EXPECT_TRUE(after.mid(c.kept.size()).trimmed().startsWith(QStringLiteral("SELECT"))) << after.toStdString();
            EXPECT_TRUE(after.mid(c.kept.size()).contains(c.built)) << after.toStdString();
        } else {
            EXPECT_EQ(after, c.kept);
        }
    }
}

// A selection made backwards with the keys ends at its caret before its
// anchor: it is handed over as it is, not the statement around the caret,
// and Build puts the built SQL in its place alone.
TEST_F(QueryBuilderFromEditorTest, ASelectionMadeBackwardsWithTheKeysIsHandedOverAndReplacedAlone)
{
    const QString inner = QStringLiteral("SELECT order_id FROM orders");
    const QString outer = QStringLiteral("SELECT customer_id FROM orders WHERE order_id IN (");
    struct Case {
        const char *name;
        QString text;
        qint64 caret;    // where the caret is put, then Home is pressed when asked
        bool home;
        Qt::Key key;     // pressed with Shift
        int presses;
        QString selected; // what the keys select
    };
    const QString lines = outer + QLatin1Char('\n') + inner + QStringLiteral("\n)");
    const Case cases[] = {
        {"Shift+Left from the end of the subquery", outer + inner + QLatin1Char(')'), outer.size() + inner.size(),
         false, Qt::Key_Left, int(inner.size()), inner},
        {"Shift+Up from the line after the subquery", lines, lines.size() - 1, true, Qt::Key_Up, 1,
         inner + QLatin1Char('\n')},
    };
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr) << boxes().join(QLatin1Char('\n')).toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes().clear();
        view->SetQueryText(c.text);
        TEEMemo *memo = view->FEEMemo;
        QWidget *editor = memo->EditingWindow();
        ASSERT_NE(editor, nullptr);
        memo->GotoPosition(c.caret);
        if (c.home)
            QTest::keyClick(editor, Qt::Key_Home);
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(editor, c.key, Qt::ShiftModifier);
        ASSERT_EQ(QString::fromUtf8(memo->GetSelectedText(0)), c.selected);
        ASSERT_GT(memo->GetSelectionStart(0), memo->GetSelectionEnd(0)) << "the selection runs backwards";
        const qsizetype at = c.text.indexOf(c.selected);
        const QString before = c.text.left(at), after = c.text.mid(at + c.selected.size());

        const Outcome outcome = pressQueryBuilder(view);
        EXPECT_TRUE(outcome.stayedOpen);
        EXPECT_EQ(boxes().join(QLatin1Char('\n')), QString());
        const QString now = editorText(view);
        if (!now.startsWith(before) || !now.endsWith(after)) {
            ADD_FAILURE() << "the text around the selection changed: " << now.toStdString();
            continue;
        }
        const QString built = now.mid(before.size(), now.size() - before.size() - after.size());
        EXPECT_TRUE(built.trimmed().startsWith(QStringLiteral("SELECT"))) << built.toStdString();
        EXPECT_TRUE(built.contains(QStringLiteral("order_id"))) << built.toStdString();
        EXPECT_FALSE(built.contains(QStringLiteral("customer_id"))) << built.toStdString();
    }
}

} // namespace
