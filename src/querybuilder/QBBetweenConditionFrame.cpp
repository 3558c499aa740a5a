/*
 * Edits two SQL bounds as plain text and turns them into engine expression columns. PrepareShow
 * fills the edits from the two default handles, so these must be set before it runs. CheckInput
 * tests the typed text, while the ObtainComponentHandle methods write it into columns without
 * testing it, so the check has to come first.
 */
#include "QBBetweenConditionFrame.h"

#include "Localization.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QLabel>
#include <QLineEdit>

TQBBetweenConditionFrame::TQBBetweenConditionFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBPopupFrame(AOwner), FQBEngineHandle(QBEngineHandle)
{
    FlaBegin = new QLabel(Localization::rsBegin + QLatin1Char(':'), this);
    FedBegin = new QLineEdit(this);
    FedBegin->setObjectName(QStringLiteral("edBegin"));
    FlaEnd = new QLabel(Localization::rsEnd + QLatin1Char(':'), this);
    FedEnd = new QLineEdit(this);
    FedEnd->setObjectName(QStringLiteral("edEnd"));
    setTabOrder(FedBegin, FedEnd);
    resize(300, 104);
}

QString TQBBetweenConditionFrame::BoundText(void *Component) const
{
    // Null is tested first, so that qb_getComponentType never gets it; a null bound goes to
    // ObtainComponentSQL like a component of another kind.
    if (!Component || wyse::qb_getComponentType(Component) != QBKindAnyExpressionColumn)
        return ObtainComponentSQL(FQBEngineHandle, Component);
    TQBSQLAnyExpressionColumnComponent column{};
    wyse::qb_getAnyExpressionColumnInfo(Component, &column);
    return QString::fromUtf8(column.expression ? column.expression : "");
}

void TQBBetweenConditionFrame::PrepareShow()
{
    FedBegin->setText(BoundText(FDefaultComponentHandle1));
    FedEnd->setText(BoundText(FDefaultComponentHandle2));
    Relayout();
}

void *TQBBetweenConditionFrame::ObtainBound(void *Default, const QLineEdit *Edit)
{
    // A default of another kind is left untouched. Without a usable default each call creates one
    // more column, so call once per bound and keep the result.
    void *component = Default && wyse::qb_getComponentType(Default) == QBKindAnyExpressionColumn
                          ? Default
                          : wyse::qb_createAnyExpressionColumn();
    TQBSQLAnyExpressionColumnComponent column{};
    wyse::qb_getAnyExpressionColumnInfo(component, &column);
    // The record is read, changed and written back whole, so the alias is carried over with the
    // new expression. Both byte arrays must outlive the set call, because the record holds only
    // pointers into them.
    const QByteArray alias(column.definedAlias ? column.definedAlias : "");
    const QByteArray text = Edit->text().toUtf8();
    column.definedAlias = alias.constData();
    column.expression = text.constData();
    wyse::qb_setAnyExpressionColumnInfo(component, &column);
    return component;
}

void *TQBBetweenConditionFrame::ObtainComponentHandle1() { return ObtainBound(FDefaultComponentHandle1, FedBegin); }

void *TQBBetweenConditionFrame::ObtainComponentHandle2() { return ObtainBound(FDefaultComponentHandle2, FedEnd); }

bool TQBBetweenConditionFrame::CheckInput(QString &Error) const
{
    // Stops at the first bound that fails, so with two bad bounds Error is about the first.
    return CheckTypedExpression(FQBEngineHandle, FedBegin->text(), Error) &&
           CheckTypedExpression(FQBEngineHandle, FedEnd->text(), Error);
}

bool TQBBetweenConditionFrame::HandleKeyPress(QObject *, int &Key)
{
    // Enter in the first edit moves on to the second and counts as handled; in the second it
    // returns false and is left to the caller.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && FedBegin->hasFocus()) {
        FedEnd->setFocus();
        return true;
    }
    return false;
}

void TQBBetweenConditionFrame::HandleShow(QObject *) { FedBegin->setFocus(); }

void TQBBetweenConditionFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    Relayout();
}

void TQBBetweenConditionFrame::Relayout()
{
    // Positions are written for 96 dpi. At 144 dpi the scale is 1.5, so the margin of 8 becomes 12
    // and the edits are 24 narrower than the frame.
    const double scale = logicalDpiX() / 96.0;
    auto s = [scale](int value) { return qRound(value * scale); };
    FlaBegin->adjustSize();
    FlaEnd->adjustSize();
    FlaBegin->move(s(8), s(8));
    FedBegin->setGeometry(s(8), s(25), width() - s(16), s(21));
    FlaEnd->move(s(8), s(54));
    FedEnd->setGeometry(s(8), s(71), FedBegin->width(), FedBegin->height());
}
