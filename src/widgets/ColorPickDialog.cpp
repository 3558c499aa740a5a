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
    for (const QColor &offer : offered)
        row.append(QColorToColor(offer.toRgb()));
    picker->OnGetColorSeriesTemplateCount = [&row] { return row.isEmpty() ? 0u : 1u; };
    picker->OnGetColorSeriesValues = [&row](TColorPickerForm *, unsigned) { return row; };
    picker->PrepareShow(QColorToColor(color.toRgb()), false, 100);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        picker->move(screen->availableGeometry().center() - picker->rect().center());
    if (ExecModalDialog(*picker) != mrOk)
        return false;
    color = ColorToQColor(picker->ColorPicked());
    return true;
}
