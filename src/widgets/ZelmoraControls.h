// Small shared controls:
// - TUnderlineTabControl, a flat tab bar of plain captions: the active tab
//   has a coloured bar under its caption, a hovered tab a rounded highlight.
//   Tabs can be hidden; a tab captioned "-" is a thin vertical separator,
//   shown only between two visible captions.
// - TZelmoraBalloonHint, a hint window that paints itself in the dark
//   colours while dark hints are on (DarkHintsEnabled), and TZelmoraHint, the
//   rectangular title-and-description hint shown over a small information
//   picture.
//
// Lengths are 96-DPI design values scaled to the control's pixels per inch.
// Main thread only.
#pragma once

#include "ThemeColors.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Set and cleared by the dark theme's hint switch; both hint classes read it
// whenever they size or paint.
extern bool DarkHintsEnabled;

class TUnderlineTabControl : public QWidget
{
    Q_OBJECT

public:
    using TUnderlineTabChangingEvent = std::function<void(QObject *Sender, int NewTabIndex, bool &AllowChange)>;
    using TTabGetImageEvent = std::function<void(QObject *Sender, int TabIndex, int &ImageIndex)>;
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TUnderlineTabControl(QWidget *AOwner = nullptr);

    // Appends a visible tab ("-" for a separator) and sets the width to the
    // full width.
    void AddTab(const QString &AName);
    int TabCount() const { return FTabNames.size(); }
    QString TabCaption(int AIndex) const;
    // Whether the tab shows: a hidden tab never does, a separator only
    // between a visible caption before it and one after it. False outside
    // the list.
    bool GetTabVisible(int AIndex) const;
    // Nothing for an index outside the list.
    void SetTabVisible(int AIndex, bool AVisible);
    // Margins, gaps and the visible tabs.
    int GetMinWidth() const;
    // The tab under x (separators count); -1 for none.
    int TabAt(int X) const;

    int TabIndex() const { return FTabIndex; }
    // Raises neither OnChanging nor OnChange.
    void SetTabIndex(int AValue);
    int HoverTabIndex() const { return FHoverTabIndex; }

    TColor Color = 0xF9F9F9;
    TColor FontColor = clWindowText;
    // The captions of the tabs that are not active: grey text, which a dark
    // strip needs lighter than the system's.
    TColor InactiveFontColor = clGrayText;
    TColor UnderlineColor = 0xE8A200;
    TColor HoverColor = 0xF4F4F4;
    TColor SeparatorColor = 0xD4D4D4;
    bool ActiveHoverEnabled = false;
    // Optional overlay pictures, asked per tab while painting.
    QList<QImage> Images;
    TTabGetImageEvent OnGetOverlayImageIndex;
    // Asked before a click changes the active tab; raised after it did.
    TUnderlineTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;

private:
    int S(int AValue) const;
    bool IsSeparator(int AIndex) const;
    int TabWidth(int AIndex) const;

    int FTabIndex = -1;
    int FHoverTabIndex = -1;
    // Caption and visibility of each tab.
    QList<QPair<QString, bool>> FTabNames;
};

// A hint window with a title and a description. While dark hints are off it
// looks as the light tooltip does; the dark colours take over while they
// are on. ShowHint pops it at a screen point after Delay milliseconds and
// hides it after HideAfter (never for -1) or at HideHint.
class TZelmoraBalloonHint : public QObject
{
    Q_OBJECT

public:
    enum TBalloonHintStyle { bhsBalloon, bhsStandard };

    explicit TZelmoraBalloonHint(QObject *AOwner = nullptr);
    ~TZelmoraBalloonHint() override;

    QString Title;
    QString Description;
    TBalloonHintStyle Style = bhsBalloon;
    int Delay = 500;
    int HideAfter = -1;
    // Marks a custom hint: positioned by the point it is shown at.
    bool ZelmoraCustomHint = false;

    // Screen point: the top centre of what the hint explains.
    void ShowHint(const QPoint &APoint);
    void HideHint();
    // The hint window while it exists (shown or waiting for its delay).
    QWidget *HintWindow() const { return FWindow; }

    // Size and painting for a window at pixels per inch ppi.
    virtual QSize HintSize(int APpi) const;
    virtual void PaintHint(QPainter &APainter, const QRect &AClient, int APpi, bool APopsAbove) const;

protected:
    QFont HintFont(int APpi, bool ABold) const;

private:
    QPointer<QWidget> FWindow;
    QList<QPointer<QWidget>> FFading; // hidden hints still fading out
    QTimer FShowTimer;
    QTimer FHideTimer;
    QPoint FPoint;
};

class TZelmoraHint : public TZelmoraBalloonHint
{
    Q_OBJECT

public:
    explicit TZelmoraHint(QObject *AOwner = nullptr);

    QSize HintSize(int APpi) const override;
    void PaintHint(QPainter &APainter, const QRect &AClient, int APpi, bool APopsAbove) const override;

    // The title and description rectangles inside a window at ppi.
    QPair<QRect, QRect> TextRects(int APpi) const;

private:
    int WidestLine() const;
};
