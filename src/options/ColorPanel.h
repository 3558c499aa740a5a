// TColorPanel: a small framed swatch that shows one colour option and opens
// the colour dialog when clicked. Colours are kept as the stored form,
// 0x00BBGGRR (red in the low byte).
#pragma once

#include <QFrame>

class TColorPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TColorPanel(QWidget *AParent = nullptr);

    quint32 Color() const { return FColor; }
    void SetColor(quint32 AColor);

    static QColor ToQColor(quint32 AColor);
    static quint32 FromQColor(const QColor &AColor);

protected:
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    quint32 FColor = 0;
};
