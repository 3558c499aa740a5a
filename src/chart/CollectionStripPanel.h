// A horizontally scrolling row of flat toggle buttons, one per value, with
// left and right arrows that appear when the row does not fit. At most one
// button is down; clicking the down one puts it up (the owner decides what
// happens then). The arrows repeat while held, the wheel scrolls by one
// button, and a selection can be scrolled towards the centre once.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;
class TAutoScrollTimer;
class TZelmoraCollectionScrollBox;
class TZelmoraCollectionScrollButton;

using TCollectionItemClickCallback = std::function<void(int value)>;

// The collection frame has a panel class of the strip's natural name, so the
// strip is named for what it is.
class TCollectionStripPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCollectionStripPanel(QWidget *AOwner = nullptr);
    ~TCollectionStripPanel() override;

    QWidget *ScrollBoxRestrictor() const { return FScrollBoxRestrictor; }
    TZelmoraCollectionScrollBox *ScrollBox() const { return FScrollBox; }
    int ItemLength() const { return FItemLength; }
    void SetItemLength(int value) { FItemLength = value; }
    int ItemMargin() const { return FItemMargin; }
    void SetItemMargin(int value) { FItemMargin = value; }
    int FirstItemMargin() const { return FFirstItemMargin; }
    void SetFirstItemMargin(int value) { FFirstItemMargin = value; }
    bool AutoScrollSelectionAtCenter() const { return FAutoScrollSelectionAtCenter; }
    void SetAutoScrollSelectionAtCenter(bool value) { FAutoScrollSelectionAtCenter = value; }
    void SetItemClickCallback(TCollectionItemClickCallback callback) { FItemClickCallback = std::move(callback); }

    // Lays the children out for the current size.
    void SetupControls();
    void RemoveAllItems();
    void AddItem(int value, const QString &imageName, bool isDown, const QString &hintStr);
    // Whether the arrows are needed, after a resize or a fill.
    void UpdatePosition();
    // Puts down the button of value and up every other.
    void SetDown(int value);
    void ApplyTheme();
    // The colour of the strip, its restrictor and its scroll box; the arrows
    // take it as their background.
    void SetColor(quint32 color);

    int ItemCount() const { return int(FItems.size()); }
    QToolButton *Item(int index) const { return FItems.value(index); }
    int ItemValue(int index) const { return FValues.value(index); }
    bool ArrowsShown() const;
    // The width of the row of buttons with the gap after the last one: the
    // scroll range.
    int ContentExtent() const;
    TZelmoraCollectionScrollButton *LeftArrowButton() const { return FLeftArrowButton; }
    TZelmoraCollectionScrollButton *RightArrowButton() const { return FRightArrowButton; }
    TAutoScrollTimer *ScrollTimer() const { return FScrollTimer; }
    // The arrows' press and release.
    void ArrowDown(TZelmoraCollectionScrollButton *arrow);
    void ArrowUp(TZelmoraCollectionScrollButton *arrow);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void itemClicked(QToolButton *button);
    void wheel(int delta, bool &handled);
    void updateRange();
    void placeItems();
    void placeArrows();
    // The left edge of a button in the row, before scrolling.
    int itemLeft(int index) const;

    QWidget *FScrollBoxRestrictor = nullptr;
    TZelmoraCollectionScrollBox *FScrollBox = nullptr;
    int FItemLength = 25;
    int FItemMargin = 15;
    int FFirstItemMargin = 15;
    QList<QToolButton *> FItems;
    QList<int> FValues;
    TZelmoraCollectionScrollButton *FLeftArrowButton = nullptr;
    TZelmoraCollectionScrollButton *FRightArrowButton = nullptr;
    TAutoScrollTimer *FScrollTimer = nullptr;
    QWidget *FVerticalSplitter = nullptr;
    bool FAutoScrollSelectionAtCenter = false;
    quint32 FColor;
    TCollectionItemClickCallback FItemClickCallback;
};
