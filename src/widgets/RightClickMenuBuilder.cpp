#include "RightClickMenuBuilder.h"

#include <QAction>
#include <QMenu>

#include <vector>

QList<QAction *> BuildNestedRightClickMenu(QMenu *Menu, const QList<TRightClickMenuItem> &Entries,
                                           const std::function<void(QAction *)> &Handler)
{
    Menu->clear();
    QList<QAction *> built;
    // The items that later entries nest under, each with its own indent.
    struct Level {
        qint32 indent;
        QMenu *menu;
    };
    std::vector<Level> stack;
    QAction *previous = nullptr;
    QMenu *previousMenu = nullptr;
    qint32 previousIndent = 0;
    for (const TRightClickMenuItem &entry : Entries) {
        if (previous && entry.Indent > previousIndent) {
            auto *sub = new QMenu(previous->text(), previousMenu);
            previous->setMenu(sub);
            stack.push_back({previousIndent, sub});
        } else if (entry.Indent < previousIndent) {
            while (!stack.empty() && stack.back().indent >= entry.Indent)
                stack.pop_back();
        }
        QMenu *target = stack.empty() ? Menu : stack.back().menu;
        // A separator keeps no text: a separator with text draws as a
        // captioned section.
        QAction *item = entry.Description == QLatin1String("-") ? target->addSeparator()
                                                                 : target->addAction(entry.Description);
        item->setCheckable(entry.Checked);
        item->setChecked(entry.Checked);
        item->setEnabled(entry.Enabled);
        item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(entry.ItemPtr)));
        if (Handler)
            QObject::connect(item, &QAction::triggered, item, [Handler, item] { Handler(item); });
        built << item;
        previous = item;
        previousMenu = target;
        previousIndent = entry.Indent;
    }
    return built;
}

void *RightClickMenuItemPointer(const QAction *Item)
{
    return Item ? reinterpret_cast<void *>(Item->data().value<quintptr>()) : nullptr;
}
