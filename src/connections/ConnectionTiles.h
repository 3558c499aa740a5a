// The three small controls of the new-connection chooser's first page:
// TConnectionButton, the tile of one pair (connection type, service
// provider) with the product's picture over its name; TConnectionScrollBox,
// the scroll box that carries the panel of tiles; and TImageCheckBox, a
// check box with a small picture, used for the type and vendor filters.
// Main thread only.
#pragma once

#include "ConnectionDialog.h"
#include "DarkThemeControls.h"
#include "KorInterface.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class TVirtualImageList;

class TConnectionButton : public QFrame
{
    Q_OBJECT

public:
    using TMouseDownEvent = std::function<void(TConnectionButton *Sender, Qt::MouseButton Button)>;

    explicit TConnectionButton(QWidget *AOwner = nullptr);
    ~TConnectionButton() override;

    // Sizes the tile at the current scale and fills it from its pair; the
    // picture is loaded only the first time.
    void SetupControls();

    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue);
    qint32 Row() const { return FRow; }
    void SetRow(qint32 AValue) { FRow = AValue; }
    qint32 Column() const { return FColumn; }
    void SetColumn(qint32 AValue) { FColumn = AValue; }
    libkorInterface::TCCConnType ConnType() const { return FConnType; }
    void SetConnType(libkorInterface::TCCConnType AValue) { FConnType = AValue; }
    qint32 ServiceProvider() const { return FServiceProvider; }
    void SetServiceProvider(qint32 AValue) { FServiceProvider = AValue; }
    TServiceVendor ServiceVendor() const { return FServiceVendor; }
    void SetServiceVendor(TServiceVendor AValue) { FServiceVendor = AValue; }
    // Computed at every read.
    QStringList Keywords() const;

    QString Caption() const;
    bool Hot() const { return FHot; }
    bool Down() const { return FDown; }
    QLabel *Image() const { return FImage; }

    // The tile's events; picture and label hand theirs to the tile.
    std::function<void(TConnectionButton *)> OnClick;
    std::function<void(TConnectionButton *)> OnDblClick;
    TMouseDownEvent OnMouseDown;

    // Runs the click event, as a mouse click does.
    void Click();

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void LoadPicture();

    QLabel *FImage = nullptr;
    TLabel *FLabel = nullptr;
    bool FSelected = false;
    qint32 FRow = -1;
    qint32 FColumn = -1;
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    qint32 FServiceProvider = -1;
    TServiceVendor FServiceVendor = svDefault;
    bool FDown = false;
    bool FHot = false;
    bool FPictureLoaded = false;
    bool FPressedInside = false;
};

// The scroll box of the tiles: a scroll step repaints the box at once.
class TConnectionScrollBox : public TScrollBox
{
    Q_OBJECT

public:
    explicit TConnectionScrollBox(QWidget *AParent = nullptr);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *AEvent) override;
};

// A check box with a picture of an image list between its box and caption.
class TImageCheckBox : public TCheckBox
{
    Q_OBJECT

public:
    explicit TImageCheckBox(QWidget *AOwner = nullptr);

    TVirtualImageList *ImageList() const { return FImageList; }
    void SetImageList(TVirtualImageList *AValue) { FImageList = AValue; }
    qint32 ImageIndex() const { return FImageIndex; }
    void SetImageIndex(qint32 AValue) { FImageIndex = AValue; }
    // The tag: the connection type or vendor that the box filters by.
    qint32 Tag = 0;

    // Where the caption starts, in 96-DPI units from the left edge.
    int CaptionLeft() const;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    bool hitButton(const QPoint &APos) const override;

private:
    TVirtualImageList *FImageList = nullptr;
    qint32 FImageIndex = -1;
};
