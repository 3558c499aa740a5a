#include "OptionsToLibKor.h"

#include "CCZelmora.h"
#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

void UpdateOptionsToLibKor()
{
    bool historyLoggingChanged = false;
    if (CoreFacade) {
        void *options = CoreFacade->getOptions();
        const bool before = CoreFacade->optionsGetBoolProperty(options, TCMOptions::EnableHistoryLogging);
        historyLoggingChanged = before != ZelmoraOptions.EnableHistoryLogging;
    }
    ApplyOptionsToLibKor();

    if (!NotificationCenter || !ThreadCenter || !CoreFacade)
        return;
    void *options = CoreFacade->getOptions();
    ThreadCenter->StartThread([options, historyLoggingChanged] {
        if (!NotificationCenter)
            return;
        NotificationCenter->postNotification(QStringLiteral("CMOptionsChanged"), options, nullptr);
        NotificationCenter->postNotification(QStringLiteral("CMOptionsZelmoraWebConnectionChanged"), nullptr, nullptr);
        if (historyLoggingChanged)
            NotificationCenter->postNotification(QStringLiteral("CMOptionsEnableHistoryLoggingChanged"), nullptr,
                                                 nullptr);
    });
}
