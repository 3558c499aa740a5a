#include "DockTabHost.h"

#include <QApplication>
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

} // namespace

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
