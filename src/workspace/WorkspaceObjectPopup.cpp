/*
 * Decides which commands a context menu offers and then builds the menu from that decision.
 * ObjectPopupItems() works only on its arguments and returns plain items; FillObjectPopupMenu()
 * turns them into actions whose clicks hand the item's command to the caller's callback. The
 * commands themselves are carried out by that callback.
 */
#include "WorkspaceObjectPopup.h"

#include "Localization.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <optional>

namespace {

using C = TObjectPopupCommand;

TObjectPopupItem item(const QString &caption, C command, bool enabled = true) { return {caption, command, enabled}; }
TObjectPopupItem separator() { return {QStringLiteral("-"), C::None, true}; }

} // namespace

QList<TObjectPopupItem> ObjectPopupItems(const QList<TChartsObjectKind> &selection, bool hasCopiedObjects,
                                         bool canSetDataSource)
{
    namespace L = Localization;
    const QString setDataSource = L::rsSetDataSourceCaption + QStringLiteral("...");
    // Paste stays in the menu without copied objects and is merely disabled.
    if (selection.isEmpty())
        return {item(L::rsNewDataSource, C::NewDataSource), item(L::rsNewChartCaption, C::NewChart),
                item(L::rsNewDashboardCaption, C::NewDashboard), item(L::rsNewParameterCaption, C::NewParameter),
                separator(), item(L::rsPaste, C::Paste, hasCopiedObjects)};
    if (selection.size() > 1) {
        QList<TObjectPopupItem> items{
            item(WithCount(L::rsDeleteNItems, selection.size()), C::Delete)};
        // One object of another kind is enough to drop the item: two charts get it, two charts and
        // a dashboard do not.
        if (std::all_of(selection.begin(), selection.end(),
                        [](TChartsObjectKind kind) { return kind == TChartsObjectKind::Chart; }))
            items << separator() << item(setDataSource, C::SetDataSource, canSetDataSource);
        items << separator() << item(L::rsCopy, C::Copy);
        return items;
    }
    // open, new, delete and duplicate, each worded for the kind
    struct KindTexts {
        // References, not copies: the strings must outlive this struct, which is used only within
        // this call.
        const QString &Open, &New, &Delete, &Duplicate;
        C Create;
    };
    // The switch has no default, so a compiler can warn when a new kind is added without its
    // texts. An unknown kind gives no value, and the menu stays empty.
    const auto texts = [&]() -> std::optional<KindTexts> {
        switch (selection.first()) {
        case TChartsObjectKind::DataSource:
            return KindTexts{L::rsDesignDataSource, L::rsNewDataSource, L::rsDeleteDataSource,
                             L::rsDuplicateDataSource, C::NewDataSource};
        case TChartsObjectKind::Chart:
            return KindTexts{L::rsDesignChart, L::rsNewChartCaption, L::rsDeleteChart, L::rsDuplicateChart,
                             C::NewChart};
        case TChartsObjectKind::Dashboard:
            return KindTexts{L::rsDesignDashboard, L::rsNewDashboardCaption, L::rsDeleteDashboard,
                             L::rsDuplicateDashboard, C::NewDashboard};
        case TChartsObjectKind::Parameter:
            return KindTexts{L::rsEditParameterCaption, L::rsNewParameterCaption, L::rsDeleteParameter,
                             L::rsDuplicateParameter, C::NewParameter};
        case TChartsObjectKind::Unknown:
            break;
        }
        return std::nullopt;
    }();
    if (!texts)
        return {};
    QList<TObjectPopupItem> items{item(texts->Open, C::Open), item(texts->New, texts->Create),
                                  item(texts->Delete, C::Delete), item(texts->Duplicate, C::Duplicate), separator()};
    // A chart gets one more item and separator, so its menu has nine entries where the other known
    // kinds have seven.
    if (selection.first() == TChartsObjectKind::Chart)
        items << item(setDataSource, C::SetDataSource, canSetDataSource) << separator();
    items << item(L::rsCopy, C::Copy) << item(L::rsRename, C::Rename);
    return items;
}

void FillObjectPopupMenu(QMenu *menu, const QList<TObjectPopupItem> &items,
                         const std::function<void(TObjectPopupCommand)> &run)
{
    // Clearing also deletes the actions the menu owns, and their connections with them, so
    // refilling does not leave old clicks active.
    menu->clear();
    for (const TObjectPopupItem &entry : items) {
        if (entry.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(entry.Caption);
        action->setEnabled(entry.Enabled);
        const TObjectPopupCommand command = entry.Command;
        // Callback and command are captured by value because a click comes after this function has
        // returned and the item list may be gone.
        QObject::connect(action, &QAction::triggered, menu, [run, command] {
            if (run)
                run(command);
        });
    }
}
