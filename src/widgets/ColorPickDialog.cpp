#include "ColorPickDialog.h"

#include "ColorPickerForm.h"
#include "DialogServices.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

std::function<bool(QColor &color)> &ColorPickReplacement()
{
    static std::function<bool(QColor &)> replacement;
    return replacement;
}

bool PickColorWithPalettes(QWidget *parent, QColor &color, const QList<QColor> &offered)
{
    if (const auto &replacement = ColorPickReplacement())
        return replacement(color);
    const std::unique_ptr<TColorPickerForm, void (*)(TColorPickerForm *)> picker(
        TBaseForm::Create<TColorPickerForm>(parent), [](TColorPickerForm *form) { form->Free(); });
    QList<TColor> row;
    for (const QColor &offer : offered) {
        const QColor plain = offer.toRgb();
        row.append(TColor(plain.red()) | (TColor(plain.green()) << 8) | (TColor(plain.blue()) << 16));
    }
    picker->OnGetColorSeriesTemplateCount = [&row] { return row.isEmpty() ? 0u : 1u; };
    picker->OnGetColorSeriesValues = [&row](TColorPickerForm *, unsigned) { return row; };
    const QColor plain = color.toRgb();
    picker->PrepareShow(TColor(plain.red()) | (TColor(plain.green()) << 8) | (TColor(plain.blue()) << 16), false, 100);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        picker->move(screen->availableGeometry().center() - picker->rect().center());
    if (ExecModalDialog(*picker) != mrOk)
        return false;
    const TColor picked = picker->ColorPicked();
    color = QColor(int(picked & 0xFF), int((picked >> 8) & 0xFF), int((picked >> 16) & 0xFF));
    return true;
}
