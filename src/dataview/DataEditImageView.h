// TDataEditImageView: the picture pane of the data viewer's editor panel.
// A strip of Load, Save and Clear buttons on the left; right of it the
// picture of the current value, either at its own size inside a scroll box
// (centred when smaller, scrolled to its middle when larger, panned by
// dragging) or scaled to fit the pane. A click that does not pan switches
// between the two. The buttons only report their clicks: the frame decides
// what they do to the cell. Main thread only; a value that is no BMP, GIF,
// JPEG or PNG picture leaves the pane empty.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;

class TDataEditImageView : public QWidget
{
    Q_OBJECT
public:
    explicit TDataEditImageView(QWidget *parent = nullptr);

    // Shows the bytes as a picture; answers whether one was loaded. The
    // size label names the byte count either way.
    bool LoadFMSImage(const QByteArray &bytes);
    // No picture and the label "Size : 0 Bytes" (or a message).
    void ClearPicture(const QString &label = QString());
    bool HasPicture() const { return !FPicture.isNull(); }
    bool IsActualSize() const { return FActualSize; }
    void acActualSizeMClick();
    void acScaleToFitMClick();
    // The margins and the button strip left of the picture area.
    QSize AvailableSize() const;
    bool Panning() const { return FEditorImagePanning; }
    bool ButtonDown() const { return FButtonDown; }

    QWidget *PanelEditorImageLeft = nullptr;
    QToolButton *btImageLoad = nullptr, *btImageSave = nullptr, *btImageClear = nullptr;
    QLabel *RawImage = nullptr;
    QLabel *laImageSize = nullptr;
    QScrollArea *sbImageView = nullptr;
    QMenu *PopupImageView = nullptr;
    QAction *acActualSizeM = nullptr, *acScaleToFitM = nullptr;

    std::function<void()> OnLoadClick, OnSaveClick, OnClearClick;

    void SetLocalization();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rawImageMouseDown(const QPoint &globalPos);
    void rawImageMouseMove(const QPoint &globalPos);
    void rawImageMouseUp(Qt::MouseButton button, const QPoint &globalPos);
    void placeSizeLabel();
    void setHoverCursor();

    QImage FPicture;
    bool FActualSize = false;
    bool FEditorImagePanning = false;
    // A button went down on the picture and has not come up; the point is
    // only meaningful while it is set.
    bool FButtonDown = false;
    QPoint FEditorImageMouseDownPoint;
};
