// The bracketing catalogue that the window tests run under, and the walk that
// reports every text of a window standing outside brackets.
#include "../common/PseudoTranslation.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TEST(PseudoTranslation, EveryEntryIsBracketedWhileItLivesAndEnglishAfterwards)
{
    {
        TPseudoTranslation translation;
        EXPECT_EQ(Localization::rsAbort, QStringLiteral("[Abort]"));
        EXPECT_EQ(Localization::rsTimeLast, QStringLiteral("[Last]"));
        EXPECT_EQ(UIText(QStringLiteral("rsAbort")), QStringLiteral("[Abort]"));
    }
    EXPECT_EQ(Localization::rsAbort, QStringLiteral("Abort"));
    EXPECT_EQ(Localization::rsTimeLast, QStringLiteral("Last"));
}

TEST(PseudoTranslation, OnlyLettersOutsideEveryBracketCount)
{
    struct Case {
        const char *text;
        QStringList fixed;
        bool translated;
    };
    const Case cases[] = {
        {"[Year] ([Extract])", {}, true},
        {"[Record [3] of [10]]", {}, true}, // an entry filled into another's placeholder
        {"", {}, true},
        {"12 / 40 ...", {}, true},
        {"Year", {}, false},
        {"[Year] Extract", {}, false},
        {"[Year", {}, false},                    // an unclosed bracket hides nothing
        {"[Record [3] of\u2026", {}, true},        // cut short to fit: the ellipsis stands for the bracket
        {"Record [3] of\u2026", {}, false},
        {"[Size] 12 MB", {"MB"}, true},          // a fixed unit word
        {"[Size] 12 MBytes", {"MB"}, false},     // only the whole word is fixed
        {"\u0413\u043E\u0434", {}, false},       // letters of any script
    };
    for (const Case &c : cases)
        EXPECT_EQ(TPseudoTranslation::IsTranslated(QString::fromUtf8(c.text), c.fixed), c.translated) << c.text;
}

// Every place a window can show a text of its own is walked; what the user
// typed is not the window's.
TEST(PseudoTranslation, TheWalkFindsSpelledTextsWhereverAWindowShowsThem)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Settings"));
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("[Rows]:"), &window);
    label->setToolTip(QStringLiteral("Rows per page"));
    layout->addWidget(label);
    layout->addWidget(new QLabel(QStringLiteral("<b>Caption</b>"), &window));
    auto *tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget, QStringLiteral("[General]"));
    tabs->addTab(new QWidget, QStringLiteral("Advanced"));
    layout->addWidget(tabs);
    auto *choices = new QComboBox(&window);
    choices->addItems({QStringLiteral("[Auto]"), QStringLiteral("Fast")});
    layout->addWidget(choices);
    auto *typed = new QComboBox(&window);
    typed->setEditable(true);
    typed->addItem(QStringLiteral("typed by the user"));
    layout->addWidget(typed);
    auto *edit = new QLineEdit(QStringLiteral("typed by the user"), &window);
    edit->setPlaceholderText(QStringLiteral("Search"));
    layout->addWidget(edit);
    auto *tree = new QTreeWidget(&window);
    tree->setHeaderLabels({QStringLiteral("[Name]"), QStringLiteral("Value")});
    new QTreeWidgetItem(tree, {QStringLiteral("a row of data")});
    layout->addWidget(tree);
    auto *button = new QToolButton(&window);
    auto *menu = new QMenu(button);
    menu->addAction(QStringLiteral("[Copy]"));
    menu->addMenu(QStringLiteral("[More]"))->addAction(QStringLiteral("Export"));
    button->setMenu(menu);
    layout->addWidget(button);
    auto *refresh = new QAction(QStringLiteral("Refresh"), &window);
    window.addAction(refresh);

    QStringList found = TPseudoTranslation::UntranslatedTexts(&window);
    found.removeDuplicates();
    for (QString &hit : found)
        hit = hit.section(QStringLiteral(": "), 1);
    found.sort();
    EXPECT_EQ(found, (QStringList{"Advanced", "Caption", "Export", "Fast", "Refresh", "Rows per page", "Search",
                                  "Settings", "Value"}));
}

} // namespace
