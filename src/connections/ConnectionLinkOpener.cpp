/*
 * Turns the "RequestOpenConnectionForm" notification into a modal connection window. Install
 * registers one opener with the notification center. The handler reads the link's values out of
 * the notification and queues the rest; the queued step finds the local project, then creates,
 * fills and shows the window, and gives up silently where the context or the project can't be
 * obtained.
 */
#include "ConnectionLinkOpener.h"

#include "CCZelmora.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "NewConnectionChooser.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QPointer>

using namespace libkorInterface;

TConnectionLinkOpener::TConnectionLinkOpener(QObject *AParent) : QObject(AParent) {}

TConnectionLinkOpener *TConnectionLinkOpener::Install()
{
    static QPointer<TConnectionLinkOpener> opener;
    // The QPointer turns null once qApp deletes the opener. Before NotificationCenter exists
    // nothing is made and null is returned, so a later call can still register.
    if (!opener && NotificationCenter) {
        opener = new TConnectionLinkOpener(qApp);
        NotificationCenter->addObserver(opener, opener, QStringLiteral("OnRequestOpenConnectionForm"),
                                        QStringLiteral("RequestOpenConnectionForm"), nullptr, nullptr);
    }
    return opener;
}

void TConnectionLinkOpener::OnRequestOpenConnectionForm(QObject *, const QString &, void *subject, void *ccUserInfo,
                                                        void *)
{
    // A connection window that asked handles its own links.
    if (subject || !CoreFacade)
        return;
    const auto type = TCCConnType(CoreFacade->variantMapGetInt(ccUserInfo, QStringLiteral("connType")));
    const qint32 provider = CoreFacade->variantMapGetInt(ccUserInfo, QStringLiteral("serviceProvider"));
    const QString link = CoreFacade->variantMapGetString(ccUserInfo, QStringLiteral("uri"));
    const bool isZelmora = CoreFacade->variantMapGetBool(ccUserInfo, QStringLiteral("isZelmoraURI"));
    // The values are captured by copy, so the queued step doesn't read ccUserInfo after the
    // notification has returned.
    ThreadCenter->Queue([type, provider, link, isZelmora] {
        auto *context = dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true));
        if (!context)
            return;
        context->beginReadAccess();
        void *local = context->LocalProject();
        context->endAccess();
        auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(local, true));
        if (!project)
            return;
        auto *chooser = TBaseForm::Create<TConnectionDialogForm>(QApplication::activeWindow());
        chooser->SetCMProject(project);
        chooser->PrepareShow();
        chooser->OpenConnectionForm(type, provider, link, isZelmora);
        chooser->ShowModal();
        chooser->Free();
    });
}
