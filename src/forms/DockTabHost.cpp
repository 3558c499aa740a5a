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

// The strip of the dock host that shows at a screen point, if any.
TDockTabStrip *stripAt(const QPoint &globalPos)
{
    for (QWidget *widget = QApplication::widgetAt(globalPos); widget; widget = widget->parentWidget()) {
        if (auto *strip = qobject_cast<TDockTabStrip *>(widget))
            return strip;
        if (widget->isWindow())
            return ObtainDockTabStrip(widget);
    }
    return nullptr;
}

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

TDockTabStrip::TDockTabStrip(QWidget *AParent) : QTabBar(AParent)
{
    setDocumentMode(true);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
}

QObject *TDockTabStrip::TabObject(int AIndex) const
{
    return tabData(AIndex).toList().value(0).value<QObject *>();
}

quint32 TDockTabStrip::TabColor(int AIndex) const
{
    return tabData(AIndex).toList().value(1).value<quint32>();
}

int TDockTabStrip::IndexOfObject(const QObject *AObject) const
{
    for (int i = 0; i < count(); ++i)
        if (TabObject(i) == AObject)
            return i;
    return -1;
}

int TDockTabStrip::AddTab(const QString &ACaption, QObject *AObject, quint32 AColor)
{
    const int index = addTab(ACaption);
    setTabData(index, QVariantList{QVariant::fromValue(AObject), QVariant::fromValue(AColor)});
    return index;
}

void TDockTabStrip::DeleteTab(int AIndex)
{
    if (AIndex >= 0 && AIndex < count())
        removeTab(AIndex);
}

TWindowBaseForm *TDockTabStrip::Host() const
{
    return qobject_cast<TWindowBaseForm *>(window());
}

void TDockTabStrip::DragTabOut(int AIndex, const QPoint &AGlobalPos)
{
    auto *form = qobject_cast<TDockableBaseForm *>(TabObject(AIndex));
    TWindowBaseForm *host = Host();
    if (!form || !host)
        return;
    TDockTabStrip *target = stripAt(AGlobalPos);
    if (target == this)
        return;
    if (!target) {
        if (const TFormDockTarget *back = FormDockTargetFor(form, &AGlobalPos)) {
            handOver(AIndex, *back);
            return;
        }
    }
    // The tab goes first; the form then leaves the panel; an emptied
    // tear-off window closes last, once nothing of the form is left in it.
    DeleteTab(AIndex);
    if (target && target->Host() && target->Host()->PanelDockHost()) {
        const int index = target->AddTab(form->windowTitle(), form, form->GetServerLabelColor());
        form->WMDockForm(target->Host()->PanelDockHost(), false);
        target->SetActiveTab(index);
    } else {
        form->WMFloatForm(nullptr, &AGlobalPos);
    }
    if (host->IsTearOffWindow() && TabCount() == 0)
        host->DeleteTabAndCheckClose(form, true);
}

bool TDockTabStrip::DockTabBack(int AIndex)
{
    const TFormDockTarget *back = FormDockTargetFor(qobject_cast<TDockableBaseForm *>(TabObject(AIndex)), nullptr);
    if (!back)
        return false;
    handOver(AIndex, *back);
    return true;
}

void TDockTabStrip::handOver(int AIndex, const TFormDockTarget &ATarget)
{
    auto *form = qobject_cast<TDockableBaseForm *>(TabObject(AIndex));
    TWindowBaseForm *host = Host();
    const TFormDockTarget target = ATarget; // the registry may change while it docks
    DeleteTab(AIndex);
    target.Take(form);
    if (host && host->IsTearOffWindow() && TabCount() == 0)
        host->DeleteTabAndCheckClose(form, true);
}

void TDockTabStrip::contextMenuEvent(QContextMenuEvent *AEvent)
{
    const int index = tabAt(AEvent->pos());
    QMenu menu(this);
    auto *form = qobject_cast<TDockableBaseForm *>(TabObject(index));
    if (FormDockTargetFor(form, nullptr)) {
        QPointer<QObject> tabForm = form;
        menu.addAction(Localization::rsDockBack, this, [this, tabForm] {
            const int at = IndexOfObject(tabForm);
            if (at >= 0)
                DockTabBack(at);
        });
        menu.addSeparator();
    }
    for (int i = 0; i < count(); ++i) {
        QAction *item = menu.addAction(tabText(i), this, [this, i] { SetActiveTab(i); });
        item->setCheckable(true);
        item->setChecked(i == currentIndex());
    }
    menu.exec(AEvent->globalPos());
}

void TDockTabStrip::mousePressEvent(QMouseEvent *AEvent)
{
    QTabBar::mousePressEvent(AEvent);
    FDragIndex = AEvent->button() == Qt::LeftButton ? tabAt(AEvent->position().toPoint()) : -1;
    FDragStart = AEvent->position().toPoint();
    FDragging = false;
}

void TDockTabStrip::mouseMoveEvent(QMouseEvent *AEvent)
{
    QTabBar::mouseMoveEvent(AEvent);
    if (FDragIndex >= 0 && (AEvent->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance())
        FDragging = true;
    if (FDragging)
        setCursor(rect().contains(AEvent->position().toPoint()) ? Qt::ArrowCursor : Qt::DragMoveCursor);
}

void TDockTabStrip::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QTabBar::mouseReleaseEvent(AEvent);
    const int index = FDragIndex;
    const bool dragging = FDragging;
    FDragIndex = -1;
    FDragging = false;
    unsetCursor();
    if (dragging && index >= 0 && index < count() && !rect().contains(AEvent->position().toPoint()))
        DragTabOut(index, AEvent->globalPosition().toPoint());
}

TDockTabHostForm::TDockTabHostForm(QWidget *AOwner, TWindowKind AKind) : TDockableBaseForm(AOwner, AKind)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FStrip = new TDockTabStrip(this);
    FPanelDockHost = new QWidget(this);
    FStack = new QStackedLayout(FPanelDockHost);
    FStack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FStrip);
    layout->addWidget(FPanelDockHost, 1);
    connect(FStrip, &QTabBar::currentChanged, this, &TDockTabHostForm::ShowTab);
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
