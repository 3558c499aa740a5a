#include "ChartsParameterForm.h"

#include "CCZelmora.h"
#include "CMChartsParameter.h"
#include "ControlFrame.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The parameter's picture in the 16-pixel image list.
constexpr int ParameterImageIndex = 368;

} // namespace

TChartsParameterForm::TChartsParameterForm(QWidget *parent) : TBaseForm(parent, Qt::Dialog)
{
    setSizeGripEnabled(true);
    resize(ScaleValue(699), ScaleValue(410));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    plClient = new QWidget(this);
    auto *clientLayout = new QVBoxLayout(plClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plClient, 1);

    plBottom = new QWidget(this);
    plBottom->setFixedHeight(ScaleValue(41));
    auto *bottomLayout = new QHBoxLayout(plBottom);
    bottomLayout->setContentsMargins(0, ScaleValue(8), ScaleValue(8), ScaleValue(8));
    bottomLayout->setSpacing(ScaleValue(6));
    bottomLayout->addStretch(1);
    btOK = new QPushButton(plBottom);
    btOK->setFixedSize(ScaleValue(75), ScaleValue(25));
    btOK->setDefault(true);
    bottomLayout->addWidget(btOK, 0, Qt::AlignBottom);
    btCancel = new QPushButton(plBottom);
    btCancel->setFixedSize(ScaleValue(75), ScaleValue(25));
    bottomLayout->addWidget(btCancel, 0, Qt::AlignBottom);
    layout->addWidget(plBottom);
    setTabOrder(btOK, btCancel);

    connect(btOK, &QPushButton::clicked, this, &TChartsParameterForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TChartsParameterForm::~TChartsParameterForm() { BeforeDestruction(); }

void TChartsParameterForm::FormCreate()
{
    LoadIcon();

    FControlFrame = new TControlFrame(plClient);
    FControlFrame->setParentFormID(FormID());
    plClient->layout()->addWidget(FControlFrame);

    FCSFormHandle = nullptr;
    FSrcParameterHandle = nullptr;
    FNewParameterHandle = nullptr;
    FFirstResizeWindow = true;

    // The window grows to its content once the panel is built.
    resize(ScaleValue(500), ScaleValue(50));
    SetLocalization();
}

void TChartsParameterForm::LoadIcon()
{
    QIcon icon;
    LoadImageFromImageList(il16x16, this, &icon, ParameterImageIndex, false);
    setWindowIcon(icon);
}

void TChartsParameterForm::DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI)
{
    TBaseForm::DoAfterMonitorDpiChanged(AOldDPI, ANewDPI);
    LoadIcon();
}

void TChartsParameterForm::SetLocalization()
{
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TChartsParameterForm::ApplyTheme() { TBaseForm::ApplyTheme(); }

void TChartsParameterForm::DisableControls()
{
    btOK->setEnabled(false);
    btCancel->setEnabled(false);
    plClient->setEnabled(false);
}

void TChartsParameterForm::EnableControls()
{
    btOK->setEnabled(true);
    btCancel->setEnabled(true);
    plClient->setEnabled(true);
}

bool TChartsParameterForm::PrepareShow(void *formService, void *parameterHandle, bool forPresentation)
{
    AfterConstruction();
    // Prepared once; a second call must not leave the first copy open.
    if (FNewParameterHandle && CoreFacade)
        CoreFacade->chartsWorkspaceFormCancelUpdateParameter(FCSFormHandle, FNewParameterHandle);
    FNewParameterHandle = nullptr;
    FCSFormHandle = formService;
    FSrcParameterHandle = parameterHandle;
    FForPresentation = forPresentation;
    FControlFrame->OnScrollSizeChange = [this](QSize size) { ControlFrameScrollSizeChange(size); };

    DisableControls();
    TCCZelmora *facade = CoreFacade;
    void *controlService = nullptr;
    if (facade) {
        FNewParameterHandle = parameterHandle ? facade->chartsWorkspaceFormEditParameter(formService, parameterHandle)
                                              : facade->chartsWorkspaceFormAddParameter(formService);
        if (FNewParameterHandle)
            controlService = facade->chartsWorkspaceFormObtainParameterControlService(
                formService, FNewParameterHandle, parameterHandle, forPresentation);
    }
    EnableControls();

    if (!parameterHandle) {
        setWindowTitle(Localization::rsNewParameterCaption);
    } else if (forPresentation && FNewParameterHandle) {
        TCMChartsParameter parameter;
        parameter.FCCHandle = FNewParameterHandle;
        parameter.beginReadAccess();
        const QString name = parameter.GetName();
        parameter.endAccess();
        setWindowTitle(name);
    } else {
        setWindowTitle(Localization::rsEditParameterCaption);
    }

    if (!controlService) {
        // Nothing to edit and nothing to commit: say so and leave only the
        // way out. A working copy that was made is still discarded on close.
        auto *message = new QLabel(Localization::rsParameterNotEditable, plClient);
        message->setWordWrap(true);
        message->setContentsMargins(ScaleValue(12), ScaleValue(12), ScaleValue(12), ScaleValue(12));
        FControlFrame->hide();
        plClient->layout()->addWidget(message);
        btOK->setEnabled(false);
        return false;
    }
    FControlFrame->prepareShow(controlService);
    return true;
}

void TChartsParameterForm::ControlFrameScrollSizeChange(QSize contentSize)
{
    // The client area is exactly the panel over the button bar (the frame
    // belongs to the window system), so the content, a margin and the bar
    // make the client size.
    int newWidth = contentSize.width() + ScaleValue(20);
    if (width() > newWidth)
        newWidth = width();
    int newHeight = contentSize.height() + plBottom->height();
    if (height() > newHeight)
        newHeight = height();

    if (FFirstResizeWindow) {
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect workArea = screen->availableGeometry();
            // The frame around the client area, as far as it is known yet.
            const QSize frame = frameGeometry().size() - geometry().size();
            const int outerWidth = newWidth + frame.width();
            const int outerHeight = newHeight + frame.height();
            move(workArea.left() + (workArea.width() - outerWidth) / 2,
                 workArea.top() + (workArea.height() - outerHeight) / 2);
        }
        FFirstResizeWindow = false;
    }
    resize(newWidth, height());
    resize(newWidth, newHeight);
}

void TChartsParameterForm::FormShow()
{
    if (FControlFrame && FControlFrame->RootContainer())
        FControlFrame->scrollToDefaultFocusControl();
}

void TChartsParameterForm::btOKClick()
{
    if (FCommitting || !FNewParameterHandle)
        return;
    // An edit still waiting on the change timer belongs to what is confirmed.
    FControlFrame->postPendingChanges();
    DisableControls();
    FCommitting = true;

    // The worker uses only what is taken now; it reaches the dialog only in
    // the synchronized step, and only while the dialog lives.
    const quint32 tmpFormID = FormID();
    void *tmpCSFormHandle = FCSFormHandle;
    void *tmpDirtyParameterHandle = FNewParameterHandle;
    void *tmpOrigParameterHandle = FSrcParameterHandle;
    const bool tmpForPresentation = FForPresentation;
    ThreadCenter->StartThread([this, tmpFormID, tmpCSFormHandle, tmpDirtyParameterHandle, tmpOrigParameterHandle,
                               tmpForPresentation] {
        TCCZelmora *facade = CoreFacade;
        const bool committed = facade && facade->chartsWorkspaceFormUpdateParameter(
                                             tmpCSFormHandle, tmpDirtyParameterHandle, tmpOrigParameterHandle,
                                             tmpForPresentation);
        ThreadCenter->Synchronize([this, tmpFormID, tmpCSFormHandle, tmpDirtyParameterHandle, committed] {
            if (!IsFormAlive(tmpFormID)) {
                // The dialog went while the commit ran and left a refused
                // copy to this step, so that the cancel never meets the
                // running commit.
                if (!committed && CoreFacade)
                    CoreFacade->chartsWorkspaceFormCancelUpdateParameter(tmpCSFormHandle, tmpDirtyParameterHandle);
                return;
            }
            FCommitting = false;
            if (committed) {
                FNewParameterHandle = nullptr;
                SetModalResult(mrOk);
                // Shown with a plain exec(): end it the same way.
                if (isVisible())
                    QDialog::done(mrOk);
            }
            EnableControls();
        });
    });
}

void TChartsParameterForm::FormCloseQuery(bool &CanClose)
{
    // Closing waits for the running commit, which decides what becomes of
    // the working copy.
    CanClose = !FCommitting;
}

void TChartsParameterForm::FormDestroy()
{
    // A commit still running ends the copy itself (see btOKClick).
    if (FNewParameterHandle && !FCommitting && CoreFacade)
        CoreFacade->chartsWorkspaceFormCancelUpdateParameter(FCSFormHandle, FNewParameterHandle);
    FNewParameterHandle = nullptr;
}
