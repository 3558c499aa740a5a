#include "WorkspaceObjectPopup.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

using C = TObjectPopupCommand;

TObjectPopupItem item(const QString &caption, C command, bool enabled = true) { return {caption, command, enabled}; }
TObjectPopupItem separator() { return {QStringLiteral("-"), C::None, true}; }

} // namespace

QList<TObjectPopupItem> ObjectPopupItems(const QList<TChartsObjectKind> &selection, bool hasCopiedObjects,
                                         bool canSetDataSource)
{
    const QString setDataSource = QStringLiteral("Set Data Source") + QStringLiteral("...");
    if (selection.isEmpty())
        return {item(QStringLiteral("New Data Source"), C::NewDataSource),
                item(QStringLiteral("New Chart"), C::NewChart),
                item(QStringLiteral("New Dashboard"), C::NewDashboard),
                item(QStringLiteral("New Parameter"), C::NewParameter), separator(),
                item(QStringLiteral("Paste"), C::Paste, hasCopiedObjects)};
    if (selection.size() > 1) {
        QList<TObjectPopupItem> items{
            item(QStringLiteral("Delete %1 Items").arg(selection.size()), C::Delete)};
        if (std::all_of(selection.begin(), selection.end(),
                        [](TChartsObjectKind kind) { return kind == TChartsObjectKind::Chart; }))
            items << separator() << item(setDataSource, C::SetDataSource, canSetDataSource);
        items << separator() << item(QStringLiteral("Copy"), C::Copy);
        return items;
    }
    QString open, noun;
    C create = C::None;
    switch (selection.first()) {
    case TChartsObjectKind::DataSource:
        open = QStringLiteral("Design Data Source");
        noun = QStringLiteral("Data Source");
        create = C::NewDataSource;
        break;
    case TChartsObjectKind::Chart:
        open = QStringLiteral("Design Chart");
        noun = QStringLiteral("Chart");
        create = C::NewChart;
        break;
    case TChartsObjectKind::Dashboard:
        open = QStringLiteral("Design Dashboard");
        noun = QStringLiteral("Dashboard");
        create = C::NewDashboard;
        break;
    case TChartsObjectKind::Parameter:
        open = QStringLiteral("Edit Parameter");
        noun = QStringLiteral("Parameter");
        create = C::NewParameter;
        break;
    case TChartsObjectKind::Unknown:
        return {};
    }
    QList<TObjectPopupItem> items{item(open, C::Open), item(QStringLiteral("New ") + noun, create),
                                  item(QStringLiteral("Delete ") + noun, C::Delete),
                                  item(QStringLiteral("Duplicate ") + noun, C::Duplicate), separator()};
    if (selection.first() == TChartsObjectKind::Chart)
        items << item(setDataSource, C::SetDataSource, canSetDataSource) << separator();
    items << item(QStringLiteral("Copy"), C::Copy) << item(QStringLiteral("Rename"), C::Rename);
    return items;
}

void FillObjectPopupMenu(QMenu *menu, const QList<TObjectPopupItem> &items,
                         const std::function<void(TObjectPopupCommand)> &run)
{
    menu->clear();
    for (const TObjectPopupItem &entry : items) {
        if (entry.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(entry.Caption);
        action->setEnabled(entry.Enabled);
        const TObjectPopupCommand command = entry.Command;
        QObject::connect(action, &QAction::triggered, menu, [run, command] {
            if (run)
                run(command);
        });
    }
}
