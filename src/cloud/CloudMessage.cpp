/*
 * Fills a read-only text box with one of two texts about a cloud. A pending result is copied at
 * once from the cloud's cached string, while conflict details are fetched by a job on the thread
 * centre and handed back to the main thread. Either prepare method first records the cloud and the
 * kind of use, because the icon and the placement key saved on closing depend on them.
 */
#include "CloudMessage.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "WindowPlacement.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Fetches the details into the cloud object and reads them back under the
// object's own bracket.
QString FetchFromCore(TCMCloud *cloud)
{
    // Without a core or a cloud the result is an empty string, which the window then shows as
    // empty text.
    if (!CoreFacade || !cloud)
        return {};
    CoreFacade->zelmoraSyncFetchConflictDetails(cloud->FCCHandle, nullptr);
    // Opened only after the fetch, so the object isn't held while the core works. The returned
    // string is built before the bracket closes.
    TCMAccessBracket bracket(*cloud, TCMAccessBracket::Read);
    return cloud->ConflictDetailsStr();
}

} // namespace

TCloudMessageForm::TCloudMessageForm(QWidget *AOwner) : TBaseForm(AOwner), FFetchConflictDetails(FetchFromCore)
{
    resize(600, 440);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    meGeneral = new QPlainTextEdit(this);
    meGeneral->setReadOnly(true);
    meGeneral->setFrameShape(QFrame::NoFrame);
    meGeneral->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(meGeneral);
    Position = poScreenCenter;
}

QString TCloudMessageForm::PendingResultPlacementKey()
{
    return QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\CloudPendingResult\\Pos");
}

QString TCloudMessageForm::ConflictDetailsPlacementKey()
{
    return QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\CloudConflictDetails\\Pos");
}

void TCloudMessageForm::FormCreate()
{
    FThreadActive = false;
    FCaptionStr = Localization::rsCMConflictFiles;
    FCMCloud = nullptr;
    FForPendingResult = false;
    setWindowTitle(FCaptionStr);
    SetupControls();
}

// Reads FCMCloud, so the prepare methods assign that first. A null cloud gets 336 like the public
// one; any other cloud type gets 352.
void TCloudMessageForm::SetupControls()
{
    // A private cloud has a picture of its own.
    FIconIndex = FCMCloud && !dynamic_cast<TCMPublicCloud *>(FCMCloud) ? 352 : 336;
    QIcon icon;
    TImageLoadFunctions::LoadImageFromImageList(il16x16, this, &icon, FIconIndex, false);
    setWindowIcon(icon);
}

// With no saved placement, Position stays at the constructor's screen centre and the size is 800
// by 480, scaled.
void TCloudMessageForm::RestorePlacement(const QString &AKey)
{
    if (LoadFormPlacement(AKey, this, true))
        Position = poDesigned; // the saved place, not the screen's centre
    else
        resize(ScaleValue(800), ScaleValue(480));
}

void TCloudMessageForm::PrepareShowPendingResult(TCMCloud *ACMCloud)
{
    FCMCloud = ACMCloud;
    FForPendingResult = true;
    FCaptionStr = (ACMCloud ? ACMCloud->FDisplayName_Cache : QString()) + QStringLiteral(" - ") +
                  Localization::rsCMLastUploadResult;
    RestorePlacement(PendingResultPlacementKey());
    SetupControls();
    setWindowTitle(FCaptionStr);
    meGeneral->setPlainText(ACMCloud ? ACMCloud->FLastUploadResult_Cache : QString());
}

void TCloudMessageForm::PrepareShowConflictDetails(TCMCloud *ACMCloud)
{
    FCMCloud = ACMCloud;
    FForPendingResult = false;
    FCaptionStr = (ACMCloud ? ACMCloud->FDisplayName_Cache : QString()) + QStringLiteral(" - ") +
                  Localization::rsCMConflictFiles;
    RestorePlacement(ConflictDetailsPlacementKey());
    SetupControls();
    // Set before the job starts, since the job clears it; setting it afterwards could leave the
    // window impossible to close.
    FThreadActive = true;
    setWindowTitle(Localization::rsCMProcessing + QStringLiteral(" -- ") + FCaptionStr);
    const quint32 formID = FormID();
    const auto show = [this, formID](const QString &details) {
        // The form may be gone by now, so its ID, copied beforehand, is tested before any member
        // is touched.
        if (!IsFormAlive(formID))
            return;
        meGeneral->setPlainText(details);
        setWindowTitle(FCaptionStr);
        FThreadActive = false;
    };
    // A copy, so that the worker doesn't read a member of a form that may have been freed.
    const TFetchConflictDetails fetch = FFetchConflictDetails;
    const auto work = [fetch, ACMCloud, show] {
        const QString details = fetch ? fetch(ACMCloud) : QString();
        // The lambda borrows details and show by reference, which relies on Synchronize returning
        // only after it has run.
        if (ThreadCenter)
            ThreadCenter->Synchronize([&] { show(details); });
        else
            show(details);
    };
    // Without a thread centre the fetch runs right here, and the text is in place when this method
    // returns.
    if (ThreadCenter)
        ThreadCenter->StartThread(work);
    else
        work();
}

void TCloudMessageForm::FormShow()
{
    if (meGeneral->isEnabled())
        meGeneral->setFocus();
}

void TCloudMessageForm::FormCloseQuery(bool &CanClose)
{
    CanClose = !FThreadActive;
}

void TCloudMessageForm::FormClose(TCloseAction &Action)
{
    Q_UNUSED(Action);
    // FForPendingResult picks the same key that the prepare method restored from, so the two uses
    // don't overwrite each other's placement.
    SaveFormPlacement(FForPendingResult ? PendingResultPlacementKey() : ConflictDetailsPlacementKey(), this);
}
