// Construction, binding to a form service, the busy state, the host's
// caption and libkor's error messages.
#include "ImportWizardFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "ComboBoxEditLink.h"
#include "DataEditFrame.h"
#include "CONotificationCenter.h"
#include "ImportWizardOptions.h"
#include "ImportWizardTexts.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

using namespace libkorInterface;
using namespace korimport;

namespace {

// The option lists of the wizard's choices.
constexpr TCMMiscInfo MiscImportBinaryDataEncoding = TCMMiscInfo(623);
constexpr TCMMiscInfo MiscImportDateOrder = TCMMiscInfo(624);
constexpr TCMMiscInfo MiscImportDateTimeOrder = TCMMiscInfo(625);
constexpr TCMMiscInfo MiscImportEncoding = TCMMiscInfo(626);
constexpr TCMMiscInfo MiscImportFieldDelimiter = TCMMiscInfo(627);
constexpr TCMMiscInfo MiscImportMode = TCMMiscInfo(638);
constexpr TCMMiscInfo MiscImportRecordDelimiter = TCMMiscInfo(639);

// Each entry's object pointer is really a number and is kept as the item's data in a qint64. A
// list that cannot be obtained leaves the combo as it was, because clear comes only after the call
// has succeeded.
void fillCombo(QComboBox *combo, TCMMiscInfo list)
{
    StringObjectList items;
    if (!CoreFacade || !CoreFacade->obtainMiscList(nullptr, list, nullptr, false, true, &items))
        return;
    combo->clear();
    for (qsizetype i = 0; i < items.Count(); ++i)
        combo->addItem(items.Strings(i), QVariant::fromValue(qint64(reinterpret_cast<quintptr>(items.Objects(i)))));
}

} // namespace

TImportWizardFrame::TImportWizardFrame(QWidget *AOwner) : QWidget(AOwner), FBusyState(this)
{
    FTitleCaption = Localization::rsImportWizard;
    // F1 on any of the wizard's pages opens the manual's chapter on the
    // wizard, also where the wizard sits inside a window of its own page.
    setProperty(TBaseForm::HelpKeywordProperty, QStringLiteral("ImportWizard"));
    // The lambda captures nothing, so ThreadCenter is looked up when work starts and not while the
    // frame is being built.
    FStartWorker = [](std::function<void()> work) { ThreadCenter->StartThread(std::move(work)); };
    // Kept unscaled, because SetCurrentPPI computes each size from it. Going from 96 to 144 and
    // back then ends at the first size instead of adding up rounding.
    FBaseFont = font();
    BuildControls();
}

// Observers go first, so that no new notification is directed at a frame being taken apart. Access
// still open on the import is ended next, before the service behind it may be closed.
TImportWizardFrame::~TImportWizardFrame()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    if (FCMImport && FCMImport->CSAccessorHandle())
        FCMImport->endAccess();
    // Whoever handed the wizard its form service closes it; only a service
    // the wizard made itself is closed here, in the background.
    if (FOwnsFormService && FCSFormHandle && CoreFacade) {
        // The worker can outlive the frame, so it captures this copy and not the member.
        void *service = FCSFormHandle;
        ThreadCenter->StartThread([service] {
            CoreFacade->closeFormService(service);
            CoreFacade->deleteFormService(service);
        });
    }
}

// Binds the wizard to a form service and shows its first page. The steps build on each other: the
// form wrapper gives the import handle, the handle is needed for the error observer, and the
// support flags and options are set before the steps are prepared. A second call drops the earlier
// observers and wrappers first.
void TImportWizardFrame::AttachFormService(void *hCSForm, void *hUsingHolder, TCCConnType connType, bool embedded)
{
    FCSFormHandle = hCSForm;
    FUsingHolderHandle = hUsingHolder;
    FCCConnType = connType;
    FIsEmbbedMode = embedded;
    FLoadTableMappingFullTree = true;
    FSettingTreeCurrentNode = nullptr;
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    FCMForm = std::make_unique<TCMImportWizardForm>();
    FCMForm->FCCHandle = CoreFacade->obtainFormServiceCMFormRef(hCSForm);
    FCMImport = std::make_unique<TCMImport>();
    {
        // Reading the import handle needs access to the form. The inner block ends that access as
        // soon as the handle has been copied.
        TCMAccessBracket bracket(*FCMForm, TCMAccessBracket::Read);
        FCMImport->FCCHandle = FCMForm->ImportHandle();
    }
    if (NotificationCenter && FCMImport->FCCHandle)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnImportFormErrorMessagePopup"),
                                        QStringLiteral("CSImportFormErrorMessagePopup"), FCMImport->FCCHandle,
                                        nullptr);
    SubscribeRunNotifications();
    // The target's existing tables, for the target-name lookups.
    vtSourceFileTargetTableNames.clear();
    // The two lists run in parallel: index i names a table in one and holds its handle in the
    // other. They must be cleared and extended together, and they stay empty without a holder.
    vtSourceFileTargetTableHandles.clear();
    if (hUsingHolder) {
        StringObjectList tables;
        STMiscTableParams params;
        InitMiscTableParams(params);
        if (CoreFacade->obtainMiscListForEnumGroup(hUsingHolder, MiscTable, &params, false, true, &tables))
            for (qsizetype i = 0; i < tables.Count(); ++i) {
                vtSourceFileTargetTableNames.append(tables.Strings(i));
                vtSourceFileTargetTableHandles.append(tables.Objects(i));
            }
    }
    // The support flags follow the import type and the target; work them
    // out before any page reads them.
    CoreFacade->importFormVerifyIsSupportProperty(hCSForm, TCMImportWizardFormProperty(FormProp::IsSupportImportType));
    // A host window that is not a TBaseForm reports no PPI, so the frame keeps the one it has.
    if (const auto *form = qobject_cast<const TBaseForm *>(window()); form && form->CurrentPPI() != FCurrentPPI)
        SetCurrentPPI(form->CurrentPPI());
    SetupControls();
    {
        // The block closes the write access before the steps are prepared.
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        ImportWizardOptions::ApplyToImport(*FCMImport, !embedded);
    }
    PrepareImportSteps();
    if (!FImportSteps.isEmpty())
        ShowStepAndLoad(FImportSteps.first());
}

// The encoding, record delimiter and field delimiter lists each fill two combos, one of them for
// the format settings, so both offer the same entries in the same order.
void TImportWizardFrame::FillOptionLists()
{
    fillCombo(cbEncoding, MiscImportEncoding);
    fillCombo(cbFormatEncoding, MiscImportEncoding);
    fillCombo(cbRecordDelimiter, MiscImportRecordDelimiter);
    fillCombo(cbFormatRecordDelimiter, MiscImportRecordDelimiter);
    fillCombo(cbFieldDelimiter, MiscImportFieldDelimiter);
    fillCombo(cbFormatFieldDelimiter, MiscImportFieldDelimiter);
    fillCombo(cbDateOrder, MiscImportDateOrder);
    fillCombo(cbDateTimeOrder, MiscImportDateTimeOrder);
    fillCombo(cbBinaryDataEncoding, MiscImportBinaryDataEncoding);
    // The mode choices are the list's entries, in its order.
    StringObjectList modes;
    if (CoreFacade && CoreFacade->obtainMiscList(nullptr, MiscImportMode, nullptr, false, true, &modes)) {
        // The loop runs over the buttons that exist. With three entries and five buttons, the last
        // two buttons are hidden and keep their old text and id.
        for (qsizetype i = 0; i < FImportModeRadioButtonList.size(); ++i) {
            QRadioButton *choice = FImportModeRadioButtonList[i];
            const bool listed = i < modes.Count();
            choice->setVisible(listed);
            if (!listed)
                continue;
            choice->setText(modes.Strings(i));
            choice->setProperty("Tag", qint32(reinterpret_cast<quintptr>(modes.Objects(i))));
            // The id is the mode's own number and not its position, so the group's checkedId gives
            // the mode directly.
            FImportModeGroup->setId(choice, qint32(reinterpret_cast<quintptr>(modes.Objects(i))));
        }
    }
}

// Answers false as long as no form is attached. It opens its own read access, which ends on
// return, so callers need none for this question.
bool TImportWizardFrame::IsSupport(qint32 formProperty)
{
    if (!FCMForm || !FCMForm->FCCHandle)
        return false;
    TCMAccessBracket bracket(*FCMForm, TCMAccessBracket::Read);
    return FCMForm->IsSupport(formProperty);
}

// ---- Busy state and caption ---------------------------------------------------------------------

void TImportWizardFrame::BeginBusyAction(bool preparing, bool saving)
{
    // Set on each call, although only the outermost one changes the cursor and the title. If
    // saving starts while a preparing action runs, its flag is ignored and the title keeps
    // "Preparing".
    FCanClose = false;
    if (FBusyState.Count() == 0) {
        // Qt keeps override cursors on a stack, so each one set needs one restore. This runs only
        // at count 0, and EndBusyAction restores only when the last action ends.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        UpdateParentFormCaption(preparing, saving);
    }
    FBusyState.Begin();
    // The count is 1 only for the outermost action, as Begin has just raised it. During a run the
    // timer is left alone.
    if (FBusyState.Count() == 1 && !FThreadActive && FCMProgressInfo && FCMProgressInfo->FCCHandle) {
        // The pair is stored before the timer starts, so a tick finds the figures of this action
        // and not those of an earlier one.
        std::tie(FPreparationDoneBefore, FPreparationTotalBefore) = WorkReach();
        ttProgress->start();
    }
}

void TImportWizardFrame::EndBusyAction()
{
    // False while other actions still run, and also for an end without a begin, so the cursor is
    // not restored once too often.
    if (!FBusyState.End())
        return;
    // While a run's thread is active, its timer and progress text stay. Otherwise the text is
    // cleared before the title is composed below, or the title would still show it.
    if (!FThreadActive) {
        ttProgress->stop();
        ShowPreparationStop(false);
        FProgressCaption.clear();
    }
    UpdateParentFormCaption(false, false);
    FCanClose = true;
    QApplication::restoreOverrideCursor();
}

void TImportWizardFrame::UpdateParentFormCaption(bool preparing, bool saving)
{
    QWidget *form = window();
    // window() returns the frame itself when it has no host, and then there is no title to set.
    if (!form || form == this)
        return;
    form->setWindowTitle(TImportWizardBusyState::ComposeCaption(FTitleCaption, FProfileName, FProgressCaption,
                                                                preparing, saving));
}

// ---- libkor's messages ------------------------------------------------------------------------------

void TImportWizardFrame::OnImportFormErrorMessagePopup(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // Any thread: a move's worker reads the message when the move ends.
    const QString text = ccUserInfo ? QString::fromUtf8(static_cast<const char *>(ccUserInfo)) : QString();
    // The text has been copied out of the sender's buffer before the lock is taken. Messages
    // collect until they are fetched: "A" followed by "B" is kept as two lines.
    QMutexLocker locker(&FErrorLock);
    if (!text.isEmpty())
        FErrorMessage = FErrorMessage.isEmpty() ? text : FErrorMessage + QLatin1Char('\n') + text;
}

QString TImportWizardFrame::TakeErrorMessage()
{
    // Reading and clearing happen under one lock, so a message arriving in between cannot be lost.
    // A second call without new messages returns an empty string.
    QMutexLocker locker(&FErrorLock);
    return std::exchange(FErrorMessage, QString());
}

// ---- Scaling ------------------------------------------------------------------------------------------

int TImportWizardFrame::ScaleValue(int value) const { return int(std::floor(double(value) * FCurrentPPI / 96 + 0.5)); }

void TImportWizardFrame::SetCurrentPPI(int ppi)
{
    // Set before the font, because ScaleValue below uses it. The lower bound of 1 keeps lengths
    // from collapsing to zero or turning negative through a bad PPI.
    FCurrentPPI = qMax(1, ppi);
    // Texts grow with the lengths.
    QFont scaled = FBaseFont;
    // A font sized in pixels reports a point size of -1, so it is scaled by its pixels. At 144
    // PPI, 9 points become 13.5 and 12 pixels become 18.
    if (FBaseFont.pointSizeF() > 0)
        scaled.setPointSizeF(FBaseFont.pointSizeF() * FCurrentPPI / 96.0);
    else
        scaled.setPixelSize(qMax(1, ScaleValue(FBaseFont.pixelSize())));
    // The font passes down to the child widgets, so the grids get the unscaled font back only
    // after this call.
    setFont(scaled);
    // The preview grids size their rows for the program's own font.
    for (QWidget *grid : {static_cast<QWidget *>(FPreviewDataFrame), static_cast<QWidget *>(FSettingPreviewDataFrame)})
        if (grid)
            grid->setFont(FBaseFont);
    SetupSourceFileTreeColumns();
    UpdateLayout();
}

void TImportWizardFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout depends on the frame's size, so it is worked out again after each resize.
    UpdateLayout();
}
