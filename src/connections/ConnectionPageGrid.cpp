#include "ConnectionPageGrid.h"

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
    const auto size = [&](QWidget *field) {
        if (const int width = FieldWidth(field, ALongWidth, AScale); width > 0)
            field->setFixedWidth(width);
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
            field->setSizePolicy(field->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
            for (int index = 0; index < holder->count(); ++index)
                if (QWidget *inner = holder->itemAt(index)->widget())
                    size(inner);
        }
    }
}

} // namespace ConnectionPageGrid
