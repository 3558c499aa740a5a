// A flat speed button that draws a picture at its left, a bold caption
// after it and a second picture at its right edge (the filter editor's
// collapse button: filter picture, "Filter", expand or collapse arrow).
#pragma once

#include "SpeedButtonFace.h"
#include "ThemeColors.h"

#include <QImage>
#include <QToolButton>

enum TPngOption { pngBlendOnDisabled = 1, pngGrayscaleOnDisabled = 2 };
using TPngOptions = unsigned;

class TPngTwoSideSpeedButton : public TThemedSpeedButton
{
    Q_OBJECT

public:
    explicit TPngTwoSideSpeedButton(QWidget *AOwner = nullptr);

    const QImage &PngImage() const { return FPngImage; }
    // A copy of Value, or an empty picture for a null one.
    void SetPngImage(const QImage *Value);
    const QImage &PngRightImage() const { return FPngRightImage; }
    void SetPngRightImage(const QImage *Value);
    TPngOptions PngOptions() const { return FPngOptions; }
    void SetPngOptions(TPngOptions Value);
    QString Caption() const { return FButtonCaption; }
    void SetCaption(const QString &Value);

    // The picture as it is drawn: unchanged while enabled, blended or grey
    // with the options while disabled.
    QImage DrawnImage(const QImage &Image) const;
    // Where the caption starts for a left picture of width w.
    static QPoint CaptionOrigin(int PictureWidth, int Spacing) { return {PictureWidth + Spacing + 6, 6}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage FPngImage;
    QImage FPngRightImage;
    TPngOptions FPngOptions = pngBlendOnDisabled;
    QString FButtonCaption;
};
