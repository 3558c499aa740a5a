// TImageLabel: an icon followed by a caption, auto-sized, that the hover
// panels use for their links. With OnLinkClicked set it is a link: the hand
// cursor, the caption underlined while the mouse is over the icon or the
// caption, and a click (or double click) on either calls OnLinkClicked with
// the label. Main thread only.
#pragma once

#include "ImageLoadFunctions.h"

#include <QFrame>

#include <functional>

class QLabel;

class TImageLabel : public QFrame
{
    Q_OBJECT
public:
    TImageLabel(QObject *AOwner, QWidget *AParent);

    // An icon of the shared image list, or a named picture resource (not
    // stretched); both are bound for DPI changes.
    void SetImageFromList(TImageListType ImageListType, QWidget *SourceControl, int ImageIndex);
    void SetImageFromResource(QWidget *SourceControl, const QString &ResourceName);
    // An empty caption hides the text part.
    void SetCaption(const QString &Caption);
    QString Caption() const;
    void SetCaptionColor(const QColor &Color);
    void SetBold(bool Bold);

    std::function<void(TImageLabel *Sender)> OnLinkClicked() const { return FOnLinkClicked; }
    void SetOnLinkClicked(std::function<void(TImageLabel *Sender)> Value);
    bool IsLink() const { return bool(FOnLinkClicked); }
    bool Underlined() const;
    QLabel *Image() const { return FImage; }
    QLabel *Label() const { return FLabel; }

    // What a test or a caller may use as the element's own data (the
    // object handle of a path element).
    void *Tag = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void UpdateLayout();
    void SetUnderline(bool Value);

    QLabel *FImage = nullptr;
    QLabel *FLabel = nullptr;
    std::function<void(TImageLabel *)> FOnLinkClicked;
};
