#include "NotBuiltCommands.h"

#include <QAction>
#include <QActionGroup>

namespace {

const char *const NotBuiltProperty = "zelmoraNotBuilt";
const char *const ForwardsToProperty = "zelmoraForwardsTo";

} // namespace

void MarkCommandNotBuilt(QAction *action)
{
    if (!action || IsCommandNotBuilt(action))
        return;
    action->setProperty(NotBuiltProperty, true);
    if (!action->actionGroup()) {
        // An action of a disabled group cannot be enabled by itself: the
        // window's updates may set it enabled, it stays off.
        auto *group = new QActionGroup(action);
        group->setObjectName(QStringLiteral("NotBuiltCommands"));
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        group->addAction(action);
        group->setEnabled(false);
    } else {
        // The action keeps its own group (an exclusive choice, say): it is
        // switched off again whenever something switches it on.
        QObject::connect(action, &QAction::changed, action, [action] {
            if (action->isEnabled())
                action->setEnabled(false);
        });
    }
    action->setEnabled(false);
}

bool IsCommandNotBuilt(const QAction *action)
{
    return action && action->property(NotBuiltProperty).toBool();
}

void MarkForwardedCommand(QAction *action, const QString &targetName)
{
    if (action)
        action->setProperty(ForwardsToProperty, targetName);
}

QString ForwardedCommandTarget(const QAction *action)
{
    return action ? action->property(ForwardsToProperty).toString() : QString();
}
