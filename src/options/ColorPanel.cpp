/*
 * Shows one colour as the background of a fixed-size swatch and lets a left click change it
 * through the colour dialog. The constructor and the dialog's result both go through SetColor,
 * which keeps the number and the painted background in step.
 */
#include "ColorPanel.h"

#include "ZelmoraRoutines_Colors.h"

#include <QMouseEvent>

TColorPanel::TColorPanel(QWidget *AParent) : QFrame(AParent)
{
    setFrameShape(QFrame::Box);
    setFixedSize(48, 20);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    SetColor(0);
}

// For example, 0xFF8000 has red 0x00, green 0x80 and blue 0xFF, shown as #0080ff.
QColor TColorPanel::ToQColor(quint32 AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

quint32 TColorPanel::FromQColor(const QColor &AColor)
{
    return quint32(AColor.red()) | (quint32(AColor.green()) << 8) | (quint32(AColor.blue()) << 16);
}

void TColorPanel::SetColor(quint32 AColor)
{
    // Drops the top byte, so Color() returns plain 24-bit values.
    FColor = AColor & 0xFFFFFF;
    setStyleSheet(QStringLiteral("TColorPanel { background-color: %1; border: 1px solid #808080; }")
                      .arg(ToQColor(FColor).name()));
}

void TColorPanel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QFrame::mouseReleaseEvent(AEvent);
    // Releasing the button outside the swatch cancels the click.
    if (AEvent->button() != Qt::LeftButton || !rect().contains(AEvent->position().toPoint()))
        return;
    // The dialog keeps the user's sixteen custom colours between runs.
    TColor chosen = FColor;
    if (ShowColorDialog(window(), FColor, chosen))
        SetColor(chosen);
}
