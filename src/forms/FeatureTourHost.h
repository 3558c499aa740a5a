// What a window needs of the feature tours: the tour and card types, the
// tour window as an interface, and the services that make tours and read
// what the user finished. The tours themselves (their cards, pictures and
// stored progress) live with the application shell, which hands its
// services in at start-up; until then no window has a tour. Main thread
// only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

enum TFeatureTourType : quint8 {
    FeatureTourTypeUnknown = 0,
    FeatureTourTypeZelmoraMain = 1,
    FeatureTourTypeTableView = 2,
    FeatureTourTypeTableDesign = 3,
    FeatureTourTypeQuery = 4,
    FeatureTourTypeAutomation = 5,
    FeatureTourTypeModelAll = 6,
    FeatureTourTypeModelDiagram = 7,
    FeatureTourTypeModelModel = 8,
    FeatureTourTypeModelNewModel = 9,
    FeatureTourTypeBIAll = 10,
    FeatureTourTypeBIDashboard = 11,
    FeatureTourTypeBIWorkspace = 12,
};

// The card types; this program carries the cards of its own windows.
enum TFeatureCardType : quint8 {
    FeatureCardTypeUnknown = 0,
    FeatureCardTypeBIDashboard_1_Tile = 33,
    FeatureCardTypeBIDashboard_2_AutoRefresh = 34,
    FeatureCardTypeBIDashboard_3_MaximizeChart = 35,
    FeatureCardTypeBIDashboard_4_PageNavigation = 36,
    FeatureCardTypeBIDashboard_5_CanvasGuidelines = 37,
    FeatureCardTypeBIWorkspace_1_Parameters = 38,
};

// A tour window: a popover over its owner window showing one card at a time.
class TFeatureTourWindow : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual TFeatureTourType TourType() const = 0;
    // Points a card at a control of the window (none: the window's middle).
    virtual void SetCardTarget(TFeatureCardType ACardType, QWidget *ATarget) = 0;
    // Chooses the card to show and lays it out.
    virtual void PrepareShow(bool ASkipRegistryCheck, bool ARestart) = 0;
    // Shows the tour at its card, over its target.
    virtual void Popup() = 0;
    // The next card; on the last one, with ACanFinish, the Finish button.
    virtual bool GoNextCard(bool ACanFinish) = 0;
    virtual bool GoPreviousCard() = 0;
};

struct TFeatureTourServices {
    // A tour of the type with all its cards, owned by AOwner.
    std::function<TFeatureTourWindow *(QWidget *AOwner, TFeatureTourType ATourType)> CreateFeatureTour;
    // Whether the user finished that tour before.
    std::function<bool(TFeatureTourType ATourType)> AlreadyFinish;
    std::function<bool(TFeatureTourType ATourType)> HasVisibleFeatureCard;
};

void SetFeatureTourServices(TFeatureTourServices AServices);
const TFeatureTourServices &FeatureTourServices();

// Hosts the feature tour of one window (a child object of it): makes the
// tour window of the window's tour type unless the user finished that tour,
// pops it up now or a second later, hides, re-places and closes it, and
// gives it the keys pressed anywhere in the window while it is visible:
// Enter and Esc go on (finishing on the last card), Right goes on without
// finishing, Left goes back; Shift, Ctrl or Alt leave a key to the window.
// A closed tour frees itself and the host forgets it.
class TFeatureTourHost : public QObject
{
    Q_OBJECT

public:
    explicit TFeatureTourHost(QWidget *AWindow);

    // The host of a window, when it has one.
    static TFeatureTourHost *Of(const QWidget *AWindow);

    TFeatureTourWindow *Tour() const { return FTour; }
    // Makes sure the window has the right tour window, or none: nothing for
    // an unknown type or a tour without visible cards; unless
    // ASkipRegistryCheck, a finished tour is closed and none made.
    void ShowIfNeeded(TFeatureTourType ATourType, bool ASkipRegistryCheck);
    // With AWithDelay the tour pops up 1000 ms later.
    void Popup(bool AWithDelay);
    void Hide();
    void Close();
    // Pops a visible tour up again, so that it follows its target.
    void Reposition();
    // The given tour replaces the window's own.
    void Adopt(TFeatureTourWindow *ATour);

    static constexpr int PopupDelayMs = 1000;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    bool ChildKey(const class QKeyEvent *AEvent);

    // The window hides its shown tour with itself and shows it again when it
    // comes back (a designer in a tab behind another one).
    void WindowHidden();
    void WindowShown();

    QWidget *FWindow = nullptr;
    QPointer<TFeatureTourWindow> FTour;
    bool FHiddenWithWindow = false;
};
