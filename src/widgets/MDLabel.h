// TMDLabel: a label that lays out the label markup (MarkupTokenizer.h):
// bold, italic, underline and strike-out, font and background colours, font
// sizes, links with hover fonts and per-link hints, entities, line breaks,
// tab stops and a digit-wide space. It wraps words to its width or grows to
// fit its text up to MaxWidth, aligns its lines left, right or centred, and
// reports a clicked link with its number (1, 2, ... in caption order) and
// its text.
//
// A caption, font or link-font change parses the caption again (words and
// link areas are rebuilt); other property changes, width changes and hover
// changes only lay the words out again. Main thread only; malformed markup
// never raises.
#pragma once

#include "ColorTypes.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// One entry of the layout: a word, a run of white space, a digit space, a
// line break or a tab.
struct TWordInfo {
    enum TKind { wkWord, wkSpace, wkDigitSpace, wkBreak, wkTab };
    TKind Kind = wkWord;
    QString FText;         // what is shown
    QString FOriginalText; // as parsed
    bool FTruncated = false;
    QRect FRect;           // client coordinates
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    int FLinkID = 0;       // 0: no link
    TColor FFontColor = 0;
    TColor FBackColor = clNone;
    double FSize = 0;      // points
    int FTabPos = 0;       // tabs: 0 is the next default stop
    bool FTabBreak = false;

    void SetWidth(int XPos, int width, int height);
    void SetLineHeight(int LineTop, int LineHeight);
};

struct TLineInfo {
    std::vector<TWordInfo *> FWords; // not owned
    int FLineWidth = 0;
    int FLineHeight = 0;
};

struct TLinkRect {
    QRect FRect;
    bool FMouseOver = false;
    int FLinkID = 0;
};

class TMDLabel : public QWidget
{
    Q_OBJECT

public:
    using TOnLinkClicked = std::function<void(QObject *Sender, int LinkIndex, const QString &LinkText)>;
    using TOnGetHint = std::function<void(QObject *Sender, int LinkIndex, QString &HintText)>;
    using TOnPaintBackground = std::function<void(QObject *Sender, QPainter &Canvas, int Width, int Height)>;
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TMDLabel(QWidget *AOwner = nullptr);
    ~TMDLabel() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    void SetLabelFont(const QFont &AFont);
    // The font colour; the background is Color.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AValue);
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);

    bool AutoSizeWidth() const { return FAutoSizeWidth; }
    void SetAutoSizeWidth(bool AValue);
    bool AutoSizeHeight() const { return FAutoSizeHeight; }
    void SetAutoSizeHeight(bool AValue);
    bool CompressSpaces() const { return FCompressSpaces; }
    void SetCompressSpaces(bool AValue);
    Qt::Alignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(Qt::Alignment AValue);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int AValue);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int AValue);
    bool WordWrap() const { return FWordWrap; }
    // Stored without a new layout.
    void SetWordWrap(bool AValue) { FWordWrap = AValue; }
    int TextHeight() const { return FTextHeight; }

    // Link fonts: the font and its colour, normal and under the mouse.
    QFont LinkFontNormal() const { return FLinkFontNormal; }
    TColor LinkColorNormal() const { return FLinkColorNormal; }
    void SetLinkFontNormal(const QFont &AFont, TColor AColor);
    QFont LinkFontHover() const { return FLinkFontHover; }
    TColor LinkColorHover() const { return FLinkColorHover; }
    void SetLinkFontHover(const QFont &AFont, TColor AColor);

    TNotifyEvent OnHeightChanged;
    TNotifyEvent OnWidthChanged;
    TOnLinkClicked OnLinkClicked;
    TOnGetHint OnGetHint;
    TOnPaintBackground OnPaintBackground;

    // The layout, for windows that place things beside the text.
    const std::vector<std::unique_ptr<TLineInfo>> &Lines() const { return FLines; }
    const std::vector<std::unique_ptr<TWordInfo>> &Words() const { return FWords; }
    const std::vector<std::unique_ptr<TLinkRect>> &LinkRects() const { return FLinkRCs; }

    QString GetLinkText(int LinkID) const;
    bool IsLinkHovered(int LinkID) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ParseWords();
    void UpdateText();
    void BuildLines();
    // The steps of BuildLines.
    struct LinePlacement;
    void PlaceWords();
    void WrapWord(LinePlacement &place, TWordInfo &word, const QString &s, const QFont &wordFont,
                  const QRect &measured);
    void CutWithEllipsis(LinePlacement &place, TWordInfo &word, const QString &s, const QFont &wordFont,
                         const QRect &measured);
    int StackLines(int &widest);
    void AlignLines();
    void AdjustHeight(int TotalHeight);
    void AssignLinkRects();
    void SetHover(const QPoint &point, bool inside);
    QFont WordFont(const TWordInfo &word, QColor &color) const;
    void Relayout();

    QString FCaption;
    TColor FFontColor = 0;
    TColor FColor = 0;
    QFont FLinkFontNormal;
    QFont FLinkFontHover;
    TColor FLinkColorNormal = 0xFF0000; // clBlue
    TColor FLinkColorHover = 0x0000FF;  // clRed
    bool FAutoSizeWidth = true;
    bool FAutoSizeHeight = true;
    Qt::Alignment FTextAlignment = Qt::AlignLeft;
    bool FCompressSpaces = false;
    int FTabWidth = 8;
    bool FInitialized = false;
    int FTextHeight = 0;
    int FMaxWidth = 0;
    bool FWordWrap = true;
    bool FParsingText = false;
    bool FBuildingLines = false;
    bool FRebuildLines = false;
    bool FUpdatingText = false;
    std::vector<std::unique_ptr<TLineInfo>> FLines;
    std::vector<std::unique_ptr<TWordInfo>> FWords;
    std::vector<std::unique_ptr<TLinkRect>> FLinkRCs;
    int FMouseDownIndex = -1;
};
