// TCustomBox: an abstract, owner-painted list of checkable criteria. The
// box paints the frame, scrolls vertically by whole items and horizontally
// by pixels, handles the mouse, the wheel and the cursor, draws a command
// line under the last visible item and runs the apply protocol. A
// descendant supplies the items, paints each one, maps points to item parts
// and reacts to selection changes.
#pragma once

#include "DarkThemeControls.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>

#include <functional>
#include <memory>

enum TFieldCategory {
    fcString,
    fcNumber,
    fcDate,
    fcTime,
    fcDateTime,
    fcAdditional,
    fcTimestamp,
    fcTimestampTZ,
    fcIntervalYear,
    fcIntervalDay
};

using TChangeEvent = std::function<void(QObject *Sender)>;
using TApplyEvent = std::function<void(QObject *Sender, bool NeedChainApply)>;

class TBoxItem
{
public:
    virtual ~TBoxItem() = default;
    bool Checked = true;
    QString DatabaseName;
    QString TableName;
    QString FieldName;
};

class TAvailableField
{
public:
    QString DatabaseName;
    QString TableName;
    QString FieldName;
    TFieldCategory FieldCategory = fcString;
    int FSPrecision = 0;
};

class TAvailableFields
{
public:
    TAvailableField *Add();
    int Count() const { return int(FItems.size()); }
    TAvailableField *Items(int Index) const { return FItems[Index].get(); }
    void SetItems(int Index, const TAvailableField &Value) { *FItems[Index] = Value; }
    void Clear() { FItems.clear(); }

private:
    QList<std::shared_ptr<TAvailableField>> FItems;
};

// The four command texts under the last item, in display order; a
// concrete box assigns them.
struct TBoxCommandTexts {
    QString First;
    QString Up;
    QString Down;
    QString Apply;
};
TBoxCommandTexts &BoxCommandTexts();

class TCustomBox : public QAbstractScrollArea
{
public:
    explicit TCustomBox(QWidget *AOwner = nullptr);
    ~TCustomBox() override;

    TAvailableFields *AvailableFields() const { return FAvailableFields.get(); }
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    int LeftIndex() const { return FLeftIndex; }
    void SetLeftIndex(int Value);
    int ItemIndex() const { return FItemIndex; }
    int XIndex() const { return FXIndex; }
    int ItemHeight() const { return FItemHeight; }
    int SpaceCount() const { return FSpaceCount; }
    bool Modified() const { return FModified; }
    TChangeEvent OnChange;
    TApplyEvent OnApply;

    void RepaintBox();
    void Apply(QObject *Sender, bool onApply, bool needChainApply);
    // v unchanged at the design text height, else scaled down to the floor.
    int ScaleBoxValue(int v) const;
    // The item row under a point: -2 on the first command, -1 below the
    // page, else the item index.
    int ItemIndexAt(const QPoint &Point) const;
    enum TBoxCommand { bcFirst, bcUp, bcDown, bcApply };
    bool CommandAreaHit(const QPoint &Point, TBoxCommand Command) const;
    void ToggleCurrentItem();
    void MoveCurrentItem(int Delta);
    // A vertical or horizontal scroll request, as the scroll bars send it.
    enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scThumbTrack, scOther };
    void VScroll(TScrollCode Code, int ThumbPos = 0);
    void HScroll(TScrollCode Code, int ThumbPos = 0);
    bool NeedsVerticalScrollBar() const;
    bool NeedsHorizontalScrollBar() const;

    // ---- What a descendant provides
    virtual int GetPageItemCount() const = 0;
    virtual void SetItemIndex(int Value) = 0;
    virtual void SetXIndex(int Value) = 0;
    // 0 on the item's check mark, above 0 on a column, below 0 elsewhere.
    virtual int ItemPartAt(const QPoint &Point) const = 0;
    virtual void DrawItem(QPainter &Painter, int Index, const QRect &Rect) = 0;
    virtual void FirstCommandClick(QObject *Sender) = 0;
    virtual void AfterApply() = 0;
    virtual void ResetItemWidths();
    virtual void ClearItem(QObject *Sender) = 0;
    virtual void Change() = 0;
    // The key step that a click on an item column runs with Enter.
    virtual void BoxKeyDown(int Key, Qt::KeyboardModifiers Shift) { Q_UNUSED(Key); Q_UNUSED(Shift); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

    void UpdateScrollRanges();
    void UpdateScrollPositions();
    void DrawCommandLine(QPainter &Painter, QRect Rect);

    int FCurrentAvailableFieldID = 0;
    int FItemHeight = 15;
    int FSpaceCount = 0;
    int FTopIndex = 0;
    int FLeftIndex = 0;
    int FItemIndex = -1;
    int FXIndex = 1;
    bool FModified = false;
    QList<TBoxItem *> *FItems = nullptr;
    TBoxItem *FCurrentItem = nullptr;
    QImage Bitmap_check;
    QImage Bitmap_uncheck;
    double FScaledValue = 1.0;
    int FHighestItemWidth = 0;

private:
    QString CommandText(TBoxCommand Command) const;
    int ItemCount() const { return FItems ? int(FItems->size()) : 0; }
    bool FSyncingBars = false;
    std::unique_ptr<TAvailableFields> FAvailableFields;
};
