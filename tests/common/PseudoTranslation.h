// A stand-in translation for tests: while a TPseudoTranslation lives, every
// entry of the user-interface catalogue reads as its English text in square
// brackets, so a text on screen that has letters outside brackets was spelled
// by the code instead of read from the catalogue. The entries get their
// English texts back when it goes.
#pragma once

#include "Localization.h"
#include "UITextsMore.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <utility>
#include <vector>

class TPseudoTranslation {
public:
    TPseudoTranslation()
    {
        QString *const entries[] = {
#define UI_TEXT(id, english) &Localization::id,
#define UI_TEXT_KEYED(id, english, key) &Localization::id,
#define UI_TEXT_UNREGISTERED(id, english) &Localization::id,
#include "UITexts.inc"
#include "UITextsMore.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
#undef UI_TEXT_UNREGISTERED
        };
        for (QString *entry : entries) {
            FSaved.emplace_back(entry, *entry);
            *entry = QLatin1Char('[') + *entry + QLatin1Char(']');
        }
    }
    ~TPseudoTranslation()
    {
        for (auto &[entry, english] : FSaved)
            *entry = english;
    }
    TPseudoTranslation(const TPseudoTranslation &) = delete;
    TPseudoTranslation &operator=(const TPseudoTranslation &) = delete;

    // Whether every letter of text stands inside brackets. Texts made of
    // entries and punctuation ("[Year] ([Extract])") pass; a spelled word
    // does not, unless it is one of the fixed words (units such as "MB")
    // that read the same in every language.
    static bool IsTranslated(const QString &text, const QStringList &fixed = {})
    {
        static const QRegularExpression bracketed(QStringLiteral(R"(\[[^\[\]]*\])"));
        static const QRegularExpression letter(QStringLiteral(R"(\p{L})"));
        // Innermost brackets first: an entry filled into another one's
        // placeholder stands inside its brackets.
        QString rest = text;
        // A text cut short to fit ends in an ellipsis that may stand for the
        // closing bracket of its last entry.
        if (rest.endsWith(QChar(0x2026)) && rest.count(QLatin1Char('[')) > rest.count(QLatin1Char(']')))
            rest.insert(rest.size() - 1, QLatin1Char(']'));
        for (qsizetype before = -1; before != rest.size();) {
            before = rest.size();
            rest.remove(bracketed);
        }
        for (const QString &word : fixed)
            rest.remove(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word))));
        return !rest.contains(letter);
    }

    // The texts of a menu, its submenus included, that are not translated,
    // each with where it stands.
    static QStringList UntranslatedTexts(const QMenu *menu, const QStringList &fixed = {})
    {
        QStringList found;
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            check(found, QStringLiteral("menu entry"), action->text(), fixed);
            check(found, QStringLiteral("hint"),
                  action->toolTip() == plain(action->text()) ? QString() : action->toolTip(), fixed);
            if (action->menu())
                found += UntranslatedTexts(action->menu(), fixed);
        }
        return found;
    }

    // The texts of a window that are not translated: its title, the texts
    // of its labels, buttons, group boxes, tabs, list headers and fixed
    // choice lists, placeholders, hints, and the entries of the menus and
    // actions it owns. Texts the user typed (edit contents) and the rows of
    // data lists are not the window's own and are left out.
    static QStringList UntranslatedTexts(const QWidget *window, const QStringList &fixed = {})
    {
        QStringList found;
        QList<const QWidget *> widgets{window};
        for (const QWidget *child : window->findChildren<QWidget *>())
            widgets << child;
        for (const QWidget *widget : widgets) {
            const QString where = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                                  widget->objectName();
            if (widget->isWindow())
                check(found, where + QStringLiteral(" title"), widget->windowTitle(), fixed);
            check(found, where + QStringLiteral(" hint"), widget->toolTip(), fixed);
            if (auto *menu = qobject_cast<const QMenu *>(widget)) {
                found += UntranslatedTexts(menu, fixed);
                continue;
            }
            for (const QAction *action : widget->actions())
                if (!action->isSeparator()) {
                    check(found, where + QStringLiteral(" action"), action->text(), fixed);
                    check(found, where + QStringLiteral(" action hint"), action->toolTip() == plain(action->text())
                                                                           ? QString()
                                                                           : action->toolTip(), fixed);
                }
            if (auto *label = qobject_cast<const QLabel *>(widget))
                check(found, where, stripped(label->text()), fixed);
            else if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
                check(found, where, button->text(), fixed);
                if (auto *push = qobject_cast<const QPushButton *>(button); push && push->menu())
                    found += UntranslatedTexts(push->menu(), fixed);
                if (auto *tool = qobject_cast<const QToolButton *>(button); tool && tool->menu())
                    found += UntranslatedTexts(tool->menu(), fixed);
            } else if (auto *box = qobject_cast<const QGroupBox *>(widget))
                check(found, where, box->title(), fixed);
            else if (auto *edit = qobject_cast<const QLineEdit *>(widget))
                check(found, where + QStringLiteral(" placeholder"), edit->placeholderText(), fixed);
            else if (auto *tabs = qobject_cast<const QTabBar *>(widget))
                for (int i = 0; i < tabs->count(); ++i) {
                    check(found, where + QStringLiteral(" tab"), tabs->tabText(i), fixed);
                    check(found, where + QStringLiteral(" tab hint"), tabs->tabToolTip(i), fixed);
                }
            else if (auto *choices = qobject_cast<const QComboBox *>(widget); choices && !choices->isEditable())
                for (int i = 0; i < choices->count(); ++i)
                    check(found, where + QStringLiteral(" choice"), choices->itemText(i), fixed);
            else if (auto *tree = qobject_cast<const QTreeWidget *>(widget); tree && !tree->isHeaderHidden())
                for (int i = 0; i < tree->columnCount(); ++i)
                    check(found, where + QStringLiteral(" column"), tree->headerItem()->text(i), fixed);
            else if (auto *table = qobject_cast<const QTableWidget *>(widget))
                for (int i = 0; i < table->columnCount(); ++i)
                    if (const QTableWidgetItem *header = table->horizontalHeaderItem(i))
                        check(found, where + QStringLiteral(" column"), header->text(), fixed);
        }
        return found;
    }

private:
    static void check(QStringList &found, const QString &where, const QString &text,
                      const QStringList &fixed = {})
    {
        if (!IsTranslated(text, fixed))
            found << where + QStringLiteral(": ") + text;
    }
    // A menu entry's hint defaults to its text without accelerators.
    static QString plain(QString text) { return text.remove(QLatin1Char('&')); }
    // Rich text: the words between the tags.
    static QString stripped(QString text)
    {
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        return text.remove(tag);
    }

    std::vector<std::pair<QString *, QString>> FSaved;
};
