// The query builder window over a real engine, for the tests of its clause
// lists: a SQLite engine whose catalogue is one schema "main" with the tables
// t (a, b, c) and u (x, y), and helpers to click rows and confirm popups.
#pragma once

#include "QBColumnSelectionFrame.h"
#include "QBNestedListRows.h"
#include "QBPopupForm.h"
#include "QBSQLGroupByNestedList.h"
#include "QBSQLOrderByNestedList.h"
#include "QBSQLSelectNestedList.h"
#include "QBSQLWhereNestedList.h"
#include "QueryBuilderForm.h"
#include "WyseTestSupport.h"
#include "libolm.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <optional>

namespace wysetest {

// A catalogue of one schema "main" with the tables t (a, b, c) and u (x, y).
inline void fakeProvider(void *, ZBool, void *context, void *parent)
{
    wyse::qb_prepareCandidateChildren(context, parent);
    const auto add = [&](std::int32_t type, const char *name) {
        void *child = wyse::qb_addCandidateChild(context, parent);
        wyse::qb_setCandidateType(context, child, type);
        wyse::qb_setCandidateName(context, child, name);
    };
    if (!parent) {
        add(IdentifierTypeSCHEMA, "main");
        return;
    }
    TQBIdentifierCandidateInfo info{};
    wyse::qb_getIdentifierCandidateInfo(parent, &info);
    const std::string name = info.name ? info.name : "";
    if (info.identifierType == IdentifierTypeSCHEMA) {
        add(IdentifierTypeTABLE, "t");
        add(IdentifierTypeTABLE, "u");
    } else if (name == "t") {
        for (const char *field : {"a", "b", "c"})
            add(IdentifierTypeFIELD, field);
    } else if (name == "u") {
        for (const char *field : {"x", "y"})
            add(IdentifierTypeFIELD, field);
    }
}

class ListsTest : public CallbacksTest {
protected:
    static void SetUpTestSuite()
    {
        if (!LibolmHandle())
            LoadLibolm();
    }
    void SetUp() override
    {
        CallbacksTest::SetUp();
        form = TBaseForm::Create<TQueryBuilderForm>(nullptr);
        engine = form->QBEngineHandle();
        ASSERT_NE(engine, nullptr);
        form->PrepareBuilder();
        wyse::qb_setDatabaseType(engine, QBDatabaseSQLite, 0);
        wyse::qb_setIdentifierCandidateProvider(engine, form, 0, fakeProvider);
        form->show();
    }
    void TearDown() override
    {
        delete form;
        CallbacksTest::TearDown();
    }

    void parse(const char *sql) { form->ParseQuery(QString::fromUtf8(sql)); }
    QString sql()
    {
        // The identifiers' quotes are the dialect's business, not the lists'.
        return QString::fromUtf8(wyse::qb_obtainQuery(engine)).simplified().remove(QLatin1Char('"'));
    }
    TQBNestedList *selectList() { return form->SelectFrame()->QBNestedList(); }
    TQBNestedList *groupByList() { return form->GroupByFrame()->QBNestedList(); }
    TQBNestedList *orderByList() { return form->OrderByFrame()->QBNestedList(); }
    TQBSQLWhereNestedList *whereList() { return static_cast<TQBSQLWhereNestedList *>(form->WhereFrame()->QBNestedList()); }
    TQBSQLWhereNestedList *havingList()
    {
        return static_cast<TQBSQLWhereNestedList *>(form->HavingFrame()->QBNestedList());
    }
    TQBNestedListRow *row(TQBNestedList *list, int index)
    {
        return static_cast<TQBNestedListRow *>(list->DisplayRows().at(index));
    }
    // A click on the clause's tab, as the user opens it.
    void openTab(int page)
    {
        // The window the user works in is the active one.
        if (QApplication::activeWindow() != form) {
            form->activateWindow();
            QApplication::setActiveWindow(form);
        }
        QTabBar *bar = form->PageControl()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_EQ(form->PageControl()->currentIndex(), page);
    }
    // A click on a spot of the row that no control of it covers, as the
    // user selects the row (with Ctrl held: adds it to the selection).
    void clickRow(TQBNestedList *list, int index, Qt::KeyboardModifiers modifiers = {})
    {
        TQBNestedListRow *target = row(list, index);
        ASSERT_TRUE(target->isVisible()) << "row " << index << " is not on screen";
        std::optional<QPoint> spot;
        const int y = target->height() / 2;
        for (int x = target->width() - 2; x > 0 && !spot; --x)
            if (!target->childAt(QPoint(x, y)))
                spot = QPoint(x, y);
        ASSERT_TRUE(spot.has_value()) << "row " << index << " is covered by its controls";
        QTest::mouseClick(target, Qt::LeftButton, modifiers, *spot);
        ASSERT_TRUE(list->hasFocus()) << "the click gives the list the focus";
    }
    // A key typed into whatever has the focus.
    static void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "nothing has the focus to type into";
        QTest::keyClick(focused, key, modifiers);
    }
    template <class Label> void click(Label *label)
    {
        ASSERT_TRUE(label && label->isVisible());
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, label->height() / 2));
    }
    // The column popup the list shows.
    TQBColumnSelectionFrame *columnPopup(TQBNestedList *list)
    {
        return list->Popup() ? qobject_cast<TQBColumnSelectionFrame *>(list->Popup()->PopupFrame()) : nullptr;
    }
    // Types an expression on the custom page of the open popup and confirms.
    void commitCustom(TQBNestedList *list, const QString &expression)
    {
        TQBColumnSelectionFrame *frame = columnPopup(list);
        ASSERT_NE(frame, nullptr);
        frame->PageControl()->setCurrentIndex(cspCustom);
        frame->CustomMemo()->setPlainText(expression);
        list->Popup()->btOK()->click();
        ASSERT_TRUE(waitFor([&] { return !list->IsShowingPopup(); }));
    }

    TQueryBuilderForm *form = nullptr;
    void *engine = nullptr;
};

} // namespace wysetest
