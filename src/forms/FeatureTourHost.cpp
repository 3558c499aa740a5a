/*
 * Ties a feature tour to one window, whose child object the host is. ShowIfNeeded asks the
 * registered services for a tour and hands it to Adopt, which makes it current and installs the
 * host as an application-wide event filter. From then on the filter turns the window's hide and
 * show events and its controls' key presses into calls on the tour. FTour is a QPointer, so it
 * turns null when the tour is destroyed, and delayed popups compare against it before acting.
 */
#include "FeatureTourHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <utility>

namespace {

TFeatureTourServices &services()
{
    static TFeatureTourServices instance;
    return instance;
}

} // namespace

void SetFeatureTourServices(TFeatureTourServices AServices)
{
    // Replaces the whole set. A member left empty stays an empty std::function, which ShowIfNeeded
    // tests before each call.
    services() = std::move(AServices);
}

const TFeatureTourServices &FeatureTourServices()
{
    return services();
}

TFeatureTourHost::TFeatureTourHost(QWidget *AWindow) : QObject(AWindow), FWindow(AWindow)
{
    setObjectName(QStringLiteral("FeatureTourHost"));
}

TFeatureTourHost *TFeatureTourHost::Of(const QWidget *AWindow)
{
    // Looks the host up by the name its constructor sets, so the two strings must match. The
    // search stops at direct children, so the host of a nested window is not returned.
    return AWindow ? AWindow->findChild<TFeatureTourHost *>(QStringLiteral("FeatureTourHost"),
                                                            Qt::FindDirectChildrenOnly)
                   : nullptr;
}

void TFeatureTourHost::Adopt(TFeatureTourWindow *ATour)
{
    if (FTour == ATour)
        return;
    // The old tour goes first, since Close works on whatever FTour holds.
    Close();
    FTour = ATour;
    if (!ATour)
        return;
    ATour->setAttribute(Qt::WA_DeleteOnClose);
    // The keys of the window reach the tour while it lives.
    qApp->installEventFilter(this);
    // When the current tour dies, FTour is already null here and the filter comes off. When a
    // replaced tour dies late, FTour holds its successor, which still needs the filter.
    connect(ATour, &QObject::destroyed, this, [this] {
        if (!FTour)
            qApp->removeEventFilter(this);
    });
}

void TFeatureTourHost::ShowIfNeeded(TFeatureTourType ATourType, bool ASkipRegistryCheck)
{
    const TFeatureTourServices &services = FeatureTourServices();
    if (ATourType == FeatureTourTypeUnknown || !services.CreateFeatureTour
        || (services.HasVisibleFeatureCard && !services.HasVisibleFeatureCard(ATourType)))
        return;
    if (!ASkipRegistryCheck && services.AlreadyFinish && services.AlreadyFinish(ATourType)) {
        Close();
        return;
    }
    // Deleting the tour also clears the QPointer, so a tour of another type falls through to the
    // creation below, while one of the right type is kept.
    if (FTour && FTour->TourType() != ATourType)
        delete FTour.data();
    if (!FTour)
        Adopt(services.CreateFeatureTour(FWindow, ATourType));
}

void TFeatureTourHost::Popup(bool AWithDelay)
{
    if (!FTour)
        return;
    if (!AWithDelay) {
        FTour->Popup();
        return;
    }
    // The timer remembers which tour it was started for: if that one is gone or replaced after the
    // delay, nothing pops up.
    QPointer<TFeatureTourWindow> tour = FTour;
    QTimer::singleShot(PopupDelayMs, this, [this, tour] {
        if (!tour || tour != FTour)
            return;
        // A window hidden in the meantime shows it when it comes back.
        if (FWindow->isVisible())
            tour->Popup();
        else
            FHiddenWithWindow = true;
    });
}

void TFeatureTourHost::Hide()
{
    FHiddenWithWindow = false;
    if (FTour && FTour->isVisible())
        FTour->hide();
}

void TFeatureTourHost::Close()
{
    FHiddenWithWindow = false;
    if (!FTour)
        return;
    TFeatureTourWindow *tour = FTour;
    // Cleared before closing, so that events arriving during the close find no current tour.
    FTour = nullptr;
    // A tour that was never shown is freed at once; a visible one closes
    // and frees itself.
    if (tour->isVisible())
        tour->close();
    else
        tour->deleteLater();
}

void TFeatureTourHost::Reposition()
{
    if (FTour && FTour->isVisible())
        FTour->Popup();
}

bool TFeatureTourHost::ChildKey(const QKeyEvent *AEvent)
{
    // The keypad modifier is not in this mask, so Enter on the number pad still counts.
    if (!FTour || !FTour->isVisible()
        || (AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: FTour->GoNextCard(true); return true;
    case Qt::Key_Right: FTour->GoNextCard(false); return true;
    case Qt::Key_Left: FTour->GoPreviousCard(); return true;
    default: return false;
    }
}

void TFeatureTourHost::WindowHidden()
{
    if (!FTour || !FTour->isVisible())
        return;
    FTour->hide();
    // Set just when a visible tour was hidden here, so a tour hidden earlier by Hide does not
    // return with the window.
    FHiddenWithWindow = true;
}

void TFeatureTourHost::WindowShown()
{
    // The flag is used up even when the tour is gone, so it cannot affect a later one.
    if (!std::exchange(FHiddenWithWindow, false) || !FTour)
        return;
    // Once the window's layout is back, so that the card finds its target.
    QPointer<TFeatureTourWindow> tour = FTour;
    QTimer::singleShot(0, this, [this, tour] {
        if (tour && tour == FTour && FWindow->isVisible() && !tour->isVisible())
            tour->Popup();
    });
}

bool TFeatureTourHost::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FWindow && FTour) {
        if (AEvent->type() == QEvent::Hide)
            WindowHidden();
        else if (AEvent->type() == QEvent::Show)
            WindowShown();
    }
    // A key pressed in a control of the window; the tour takes its own keys.
    if (AEvent->type() == QEvent::KeyPress && FTour && AWatched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(AWatched);
        // The window is not its own ancestor, so a key sent to the window itself passes through.
        // Returning true keeps a key the tour used from reaching the control.
        if (FWindow->isAncestorOf(widget) && ChildKey(static_cast<QKeyEvent *>(AEvent)))
            return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}
