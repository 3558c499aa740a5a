/*
 * Gives tooltips a dark palette, paints the plain-text ones itself and passes the flag on to the
 * registered painters. A single static THintState carries the saved palette, the event filter and
 * the painters from one SetDarkHintWindow call to the next, and its Swapped flag decides whether
 * there is a look to give back.
 */
#include "DarkThemeHint.h"

#include "DarkPalette.h"
#include "DarkTheme.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QList>
#include <QPalette>
#include <QToolTip>

#include <optional>

namespace {

// Paints the tooltip window while the dark look is on: the background, a
// one-pixel frame and the text, wrapped, 2 pixels in from the left and top.
class TDarkHintPainter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // The filter sits on the application and sees the events of all its objects, so the type
        // is tested first and the name then picks out Qt's tooltip label.
        if (AEvent->type() != QEvent::Paint || AWatched->objectName() != QLatin1String("qtooltip_label"))
            return false;
        auto *label = qobject_cast<QLabel *>(AWatched);
        // Rich text is left to the label, since drawText below would show its markup as plain
        // characters.
        if (!label || Qt::mightBeRichText(label->text()))
            return false;
        QPainter painter(label);
        const QRect r = label->rect();
        painter.fillRect(r, ColorToQColor(DarkWindowColor));
        painter.setPen(ColorToQColor(DarkBorderColor));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(ColorToQColor(DarkTextColor));
        painter.setFont(QToolTip::font());
        painter.drawText(r.adjusted(2 + label->margin(), 2 + label->margin(), -label->margin(), -label->margin()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text());
        return true;
    }
};

struct THintState {
    // Becomes null by itself when the painter is destroyed along with qApp, its parent.
    QPointer<TDarkHintPainter> Painter;
    bool Swapped = false;
    std::optional<QPalette> SavedPalette;
    QList<std::function<void(bool)>> Painters;
};

THintState &state()
{
    static THintState instance;
    return instance;
}

QPalette darkHintPalette(QPalette palette)
{
    SetPaletteRoles(palette, {QPalette::ToolTipBase, QPalette::Window}, DarkWindowColor);
    SetPaletteRoles(palette, {QPalette::ToolTipText, QPalette::WindowText}, DarkTextColor);
    // The frame the style draws round a tooltip.
    SetPaletteRoles(palette, {QPalette::Dark, QPalette::Shadow}, DarkBorderColor);
    return palette;
}

} // namespace

void SetDarkHintWindow(bool ADark)
{
    THintState &s = state();
    if (ADark) {
        // A second dark call must not save again, or the dark palette would be kept as the
        // original.
        if (!s.Swapped) {
            s.SavedPalette = QToolTip::palette();
            s.Swapped = true;
        }
        QToolTip::setPalette(darkHintPalette(*s.SavedPalette));
        if (qApp && !s.Painter) {
            s.Painter = new TDarkHintPainter(qApp);
            qApp->installEventFilter(s.Painter);
        }
    } else if (s.Swapped) {
        QToolTip::setPalette(*s.SavedPalette);
        s.Swapped = false;
        // Deletion also removes the filter from qApp and clears the QPointer, so the next dark
        // call creates a new painter.
        delete s.Painter.data();
    }
    for (const auto &painter : s.Painters)
        painter(ADark);
    if (qApp)
        QToolTip::hideText();
}

bool DarkHintWindowActive()
{
    return state().Swapped;
}

// Registering does not call the painter; it first gets the flag at the next SetDarkHintWindow.
// Entries stay in the list, so what a painter captures must outlive later calls.
void AddDarkHintPainter(std::function<void(bool ADark)> APainter)
{
    if (APainter)
        state().Painters.append(std::move(APainter));
}
