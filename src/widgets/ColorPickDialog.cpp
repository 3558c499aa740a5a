#include "ColorPickDialog.h"

#include <QColorDialog>

std::function<bool(QColor &color)> &ColorPickReplacement()
{
    static std::function<bool(QColor &)> replacement;
    return replacement;
}

bool PickColorWithPalettes(QWidget *parent, QColor &color, const QList<QColor> &offered)
{
    if (const auto &replacement = ColorPickReplacement())
        return replacement(color);
    QColorDialog picker(parent);
    picker.setWindowTitle(QStringLiteral("Color"));
    picker.setOption(QColorDialog::ShowAlphaChannel, false);
    for (int slot = 0; slot < offered.size() && slot < QColorDialog::customCount(); ++slot)
        QColorDialog::setCustomColor(slot, offered[slot]);
    picker.setCurrentColor(color);
    if (picker.exec() != QDialog::Accepted)
        return false;
    // The picked colour as plain red, green and blue, whatever the picker
    // named it by.
    color = picker.selectedColor().toRgb();
    return true;
}
