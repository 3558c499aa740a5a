#include "DockTabHost.h"

#include "Localization.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

struct TRegisteredTarget {
    QPointer<QWidget> Window;
    TFormDockTarget Target;
};

QList<TRegisteredTarget> &dockTargets()
{
    static QList<TRegisteredTarget> targets;
    return targets;
}

} // namespace

void RegisterFormDockTarget(QWidget *AWindow, TFormDockTarget ATarget)
{
    if (!AWindow)
        return;
    UnregisterFormDockTarget(AWindow);
    dockTargets().append({AWindow, std::move(ATarget)});
    QObject::connect(AWindow, &QObject::destroyed, [AWindow] { UnregisterFormDockTarget(AWindow); });
}

void UnregisterFormDockTarget(QWidget *AWindow)
{
    QList<TRegisteredTarget> &targets = dockTargets();
    for (int i = targets.size() - 1; i >= 0; --i)
        if (!targets.at(i).Window || targets.at(i).Window == AWindow)
            targets.removeAt(i);
}

const TFormDockTarget *FormDockTargetFor(TDockableBaseForm *AForm, const QPoint *AGlobalPos)
{
    if (!AForm)
        return nullptr;
    QWidget *under = nullptr;
    if (AGlobalPos) {
        under = QApplication::widgetAt(*AGlobalPos);
        if (!under)
            return nullptr;
        under = under->window();
    }
    for (const TRegisteredTarget &registered : dockTargets()) {
        if (!registered.Window || (under && registered.Window->window() != under))
            continue;
        if (registered.Target.CanTake && registered.Target.CanTake(AForm))
            return &registered.Target;
    }
    return nullptr;
}

TDockTabHostForm::TDockTabHostForm(QWidget *AOwner, TWindowKind AKind) : TDockableBaseForm(AOwner, AKind)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FStrip = new TZelmoraRkSmartTabs(this);
    FPanelDockHost = new QWidget(this);
    FStack = new QStackedLayout(FPanelDockHost);
    FStack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FStrip);
    layout->addWidget(FPanelDockHost, 1);
    FStrip->SetDockSiteControl(FPanelDockHost);
    if (IsTearOffWindow())
        TZelmoraRkSmartTabs::RegisterDropTarget(FStrip);
    connect(FStrip, &QTabBar::currentChanged, this, &TDockTabHostForm::ShowTab);
    // "Dock Back" for a form that a window takes back, then the tabs.
    FStrip->SetOnCustomPopupMenuItems([this](QMenu *menu, bool &includeTabs) {
        includeTabs = true;
        auto *form = qobject_cast<TDockableBaseForm *>(FStrip->TabObject(FStrip->PopupTab()));
        if (!FormDockTargetFor(form, nullptr))
            return;
        QPointer<QObject> tabForm = form;
        menu->addAction(Localization::rsDockBack, this, [this, tabForm] {
            const int at = FStrip->IndexOfObject(tabForm);
            if (at >= 0)
                FStrip->DockTabBack(at);
        });
    });
    resize(ScaleValue(800), ScaleValue(480));
}

void TDockTabHostForm::ShowTab(int AIndex)
{
    if (auto *form = qobject_cast<QWidget *>(FStrip->TabObject(AIndex)); form && FStack->indexOf(form) >= 0)
        FStack->setCurrentWidget(form);
}

void TDockTabHostForm::DockForm(TDockableBaseForm *AForm)
{
    const int index = FStrip->AddTab(AForm->windowTitle(), AForm, AForm->GetServerLabelColor());
    AForm->WMDockForm(FPanelDockHost, false);
    FStrip->SetActiveTab(index);
    ShowTab(index);
}

bool TDockTabHostForm::DeleteTabAndCheckClose(QWidget *AForm, bool ANotClosing)
{
    const bool closed = TDockableBaseForm::DeleteTabAndCheckClose(AForm, ANotClosing);
    if (!closed)
        ShowTab(FStrip->ActiveTab());
    return closed;
}

void TDockTabHostForm::SetSmartTabsVisible(bool AVisible)
{
    FStrip->setVisible(AVisible);
}
