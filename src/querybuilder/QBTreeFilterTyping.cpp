/*
 * An event filter offers the tree's key presses to TypeIntoFilter and swallows those it takes; the
 * rest still reach the tree.
 */
#include "QBTreeFilterTyping.h"

#include "FilterTyping.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {

class TTreeTypingFilter : public QObject
{
public:
    TTreeTypingFilter(QTreeWidget *Tree, QLineEdit *Filter) : QObject(Tree), FFilter(Filter) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::KeyPress && TypeIntoFilter(FFilter, static_cast<QKeyEvent *>(Event)))
            return true;
        return QObject::eventFilter(Watched, Event);
    }

private:
    QLineEdit *FFilter;
};

} // namespace

void ForwardTypingToFilter(QTreeWidget *Tree, QLineEdit *Filter)
{
    // The filter is a child of the tree and is deleted with it.
    Tree->installEventFilter(new TTreeTypingFilter(Tree, Filter));
}
