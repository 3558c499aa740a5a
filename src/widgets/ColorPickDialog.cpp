/*
 * Turns the caller's palettes into colour rows, runs the colour window modally and writes the
 * result back only when it was confirmed. A replacement, when set, answers first and no window is
 * created.
 */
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

bool PickColorWithPalettes(QWidget *parent, QColor &color, const QList<QList<QColor>> &palettes)
{
    if (const auto &replacement = ColorPickReplacement())
        return replacement(color);
    const std::unique_ptr<TColorPickerForm, void (*)(TColorPickerForm *)> picker(
        TBaseForm::Create<TColorPickerForm>(parent), [](TColorPickerForm *form) { form->Free(); });
    QList<QList<TColor>> rows;
    for (const QList<QColor> &palette : palettes) {
        QList<TColor> row;
        for (const QColor &offer : palette)
            row.append(QColorToColor(offer.toRgb()));
        rows.append(row);
    }
    // Both handlers capture rows by reference, so rows must outlive the window's use of them. They
    // are set before PrepareShow because it calls them while building the swatches.
    picker->OnGetColorSeriesTemplateCount = [&rows] { return unsigned(rows.size()); };
    picker->OnGetColorSeriesValues = [&rows](TColorPickerForm *, unsigned index) {
        return index < unsigned(rows.size()) ? rows.at(int(index)) : QList<TColor>();
    };
    picker->PrepareShow(QColorToColor(color.toRgb()), false, 100);
    // Centred after PrepareShow, which shortens the window when opacity is off.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        picker->move(screen->availableGeometry().center() - picker->rect().center());
    if (ExecModalDialog(*picker) != mrOk)
        return false;
    color = ColorToQColor(picker->ColorPicked());
    return true;
}
