#include "ConnectionPageGrid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLayout>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace ConnectionPageGrid {

namespace {

const char *const KindProperty = "gridFieldKind";

} // namespace

void MarkField(QWidget *AField, TFieldKind AKind) { AField->setProperty(KindProperty, int(AKind)); }

TFieldKind FieldKind(const QWidget *AField)
{
    if (const QVariant marked = AField->property(KindProperty); marked.isValid())
        return TFieldKind(marked.toInt());
    // An editable list takes a typed name, as wide as a text.
    if (auto *combo = qobject_cast<const QComboBox *>(AField))
        return combo->isEditable() ? TFieldKind::Long : TFieldKind::Short;
    if (qobject_cast<const QLineEdit *>(AField))
        return TFieldKind::Long;
    return TFieldKind::Other;
}

int FieldWidth(const QWidget *AField, int ALongWidth, const TScale &AScale)
{
    switch (FieldKind(AField)) {
    case TFieldKind::Long: return AScale(ALongWidth);
    case TFieldKind::Short: return AScale(ShortWidth);
    case TFieldKind::Port: return AScale(PortWidth);
    case TFieldKind::Number: return AScale(NumberWidth);
    case TFieldKind::Other: break;
    }
    return 0;
}

void PlaceColumns(QFormLayout *AForm, int AFieldLeft, const TScale &AScale)
{
    const int spacing = AScale(CaptionLeft);
    const QMargins margins = AForm->contentsMargins();
    AForm->setContentsMargins(AScale(CaptionLeft), AScale(RowsTop), AScale(CaptionLeft), margins.bottom());
    AForm->setHorizontalSpacing(spacing);
    // The holder's own frame (a group box's) stands before the captions.
    const int frame = AForm->parentWidget() ? AForm->parentWidget()->contentsMargins().left() : 0;
    const int caption = std::max(AScale(AFieldLeft) - frame - AScale(CaptionLeft) - spacing, 0);
    for (int row = 0; row < AForm->rowCount(); ++row)
        if (QLayoutItem *item = AForm->itemAt(row, QFormLayout::LabelRole); item && item->widget())
            item->widget()->setMinimumWidth(caption);
}

void SizeFields(QFormLayout *AForm, int ALongWidth, const TScale &AScale)
{
    // A text keeps its width while the page has room; where a wide caption
    // pushed the fields right it gives up the difference, so the window
    // keeps its width. The others keep theirs.
    const auto size = [&](QWidget *field) {
        const int width = FieldWidth(field, ALongWidth, AScale);
        if (width <= 0)
            return false;
        if (FieldKind(field) == TFieldKind::Long) {
            field->setMinimumWidth(width * 3 / 4);
            field->setMaximumWidth(width);
            field->setSizePolicy(QSizePolicy::Expanding, field->sizePolicy().verticalPolicy());
            return true;
        }
        field->setFixedWidth(width);
        return false;
    };
    for (int row = 0; row < AForm->rowCount(); ++row) {
        // A row across the page (a list's panel, a group box) keeps its size.
        if (AForm->itemAt(row, QFormLayout::SpanningRole))
            continue;
        QLayoutItem *item = AForm->itemAt(row, QFormLayout::FieldRole);
        QWidget *field = item ? item->widget() : nullptr;
        if (!field)
            continue;
        if (FieldKind(field) != TFieldKind::Other) {
            size(field);
            continue;
        }
        // A field beside its "..." button stands in a holder of the row,
        // which keeps the row's height when the page has room to spare.
        if (QLayout *holder = field->layout()) {
            bool shrinks = false;
            for (int index = 0; index < holder->count(); ++index)
                if (QWidget *inner = holder->itemAt(index)->widget(); inner && size(inner)) {
                    // The text, not the row's spare room, takes the width.
                    if (auto *row = qobject_cast<QBoxLayout *>(holder))
                        row->setStretchFactor(inner, 1);
                    shrinks = true;
                }
            field->setSizePolicy(shrinks ? QSizePolicy::Expanding : field->sizePolicy().horizontalPolicy(),
                                 QSizePolicy::Fixed);
        }
    }
}

} // namespace ConnectionPageGrid
