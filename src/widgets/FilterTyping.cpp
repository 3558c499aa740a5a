/*
 * Decides which keys pressed in a tree belong to its text filter and applies them there.
 */
#include "FilterTyping.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

bool IsFilterCharacterKey(const QKeyEvent *Key)
{
    const QString typed = Key->text();
    return typed.size() == 1 && typed[0].unicode() > 31 && !QStringLiteral(" *+-/").contains(typed[0]) &&
           !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool TypeIntoFilter(QLineEdit *Filter, const QKeyEvent *Key)
{
    if (Key->key() == Qt::Key_Backspace) {
        Filter->setFocus();
        // Taking at most the text's own length lets Backspace on an empty filter leave it empty.
        Filter->setText(Filter->text().chopped(std::min<qsizetype>(1, Filter->text().size())));
        Filter->end(false);
        return true;
    }
    if (!IsFilterCharacterKey(Key))
        return false;
    Filter->setFocus();
    Filter->setText(Key->text());
    // With the caret at the end, further typing continues the new text.
    Filter->end(false);
    return true;
}
