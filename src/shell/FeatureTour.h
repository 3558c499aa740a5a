// A feature tour: the new features of a window as a short series of cards
// in a popover over the window. Each card shows a picture, a title, a
// description with an optional "Learn More" link, its place in the series
// and the buttons Previous, Next and "Got it".
//
// How far the user got is kept per tour type under the program's key
// "FeatureTour18" (the index of the furthest card left with Next, -2 once
// finished or dismissed; it only grows), and the card shown last is kept
// per tour type for the running program, so that the same tour in several
// windows stays at one card.
#pragma once

#include "FeatureTourHost.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class TMDLabel;
class QPushButton;

enum TFeatureCardHeaderPosition : quint8 { fchpTopLeft = 0, fchpBottomCenter = 1, fchpBottomRight = 2 };

// One card of a tour.
struct TFeatureCard {
    TFeatureCardType CardType = FeatureCardTypeUnknown;
    QColor ArrowColor;  // invalid: none
    QColor HeaderColor; // invalid: none
    QColor HeaderFontColor = QColor(255, 255, 255);
    TFeatureCardHeaderPosition HeaderPosition = fchpTopLeft;
    bool HeaderVisible = true;
    QString ResourceName;
    bool ResourceIsGIF = false;
    int TitleImageIndex = -1;
    QString TitleResourceName;
    QString Title;
    QString Description;
    QString LearnMoreLink;
    bool Visible = true;
    // The control the card points at; none shows the card over the middle of
    // the window.
    QPointer<QWidget> Target;
};

// The settings key of the tours and a tour type's value name (empty for the
// types that keep no progress: unknown and the combined tours).
QString ObtainFeatureTourRegistryKey();
QString ObtainFeatureTourValueName(TFeatureTourType ATourType);
// -1 when nothing is stored (or cannot be read).
qint32 ReadFeatureTourProgress(TFeatureTourType ATourType);
void WriteFeatureTourProgress(TFeatureTourType ATourType, qint32 AValue);
// Forgets what the running program remembered of every tour (tests).
void ResetFeatureTourRunMemory();

class TFeatureTour : public TFeatureTourWindow
{
    Q_OBJECT

public:
    // A popover over AOwner's window, owned by it.
    TFeatureTour(QWidget *AOwner, TFeatureTourType ATourType);
    ~TFeatureTour() override;

    TFeatureTourType TourType() const override { return FTourType; }
    void SetCardTarget(TFeatureCardType ACardType, QWidget *ATarget) override;
    // Takes ownership; none is ignored.
    void AddCard(std::unique_ptr<TFeatureCard> ACard);
    TFeatureCard *GetFeatureCard(TFeatureCardType ACardType) const;
    TFeatureCard *CurrentCard() const { return FCurrentCard; }

    // Chooses the card to show and lays it out.
    void PrepareShow(bool ASkipRegistryCheck, bool ARestart) override;
    // Shows the tour at its card; a tour closed in this run closes instead.
    void Popup() override;
    bool GoNextCard(bool ACanFinish) override;
    bool GoPreviousCard() override;
    // Whether a tour of that type needs no showing any more.
    static bool AlreadyFinish(TFeatureTourType ATourType);

    QLabel *laHeader = nullptr;
    QLabel *imgMain = nullptr;
    QWidget *plSeparator = nullptr;
    QLabel *imgTitle = nullptr;
    QLabel *laTitle = nullptr;
    TMDLabel *laDescription = nullptr;
    QLabel *laPage = nullptr;
    QPushButton *btPrevious = nullptr;
    QPushButton *btNext = nullptr;
    QPushButton *btFinish = nullptr;
    QPushButton *imgClose = nullptr;

    void btNextClick();
    void btPreviousClick();
    void btFinishClick();
    void imgCloseClick();

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    TFeatureCard *NextVisibleCard(TFeatureCard *ACard) const;
    TFeatureCard *PreviousVisibleCard(TFeatureCard *ACard) const;
    bool IsClosedInRun() const;
    void MarkClosedInRun() const;
    TFeatureCard *RunCard() const;
    void RememberRunCard(TFeatureCard *ACard) const;
    TFeatureCard *ProgressCard() const;
    void SaveProgress(TFeatureCard *ACard) const;
    void LayoutCard();
    // The steps of LayoutCard.
    struct CardLayout;
    void LayoutPicture(CardLayout &layout);
    void LayoutTitle(CardLayout &layout);
    void LayoutDescription(const CardLayout &layout);
    void LayoutPageAndButtons(const CardLayout &layout);
    void PlaceOverTarget();
    void Finish();
    int IndexOf(const TFeatureCard *ACard) const;
    int VisibleIndexOf(const TFeatureCard *ACard) const;

    std::vector<std::unique_ptr<TFeatureCard>> FCardList;
    QList<TFeatureCard *> FCardVisibleList;
    TFeatureCard *FCurrentCard = nullptr;
    TFeatureTourType FTourType = FeatureTourTypeUnknown;
    QColor FBackground;
    QColor FBorder;
};
