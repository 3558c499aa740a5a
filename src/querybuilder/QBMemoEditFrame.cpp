/*
 * Lets the user edit a text in a popup and judges it before it is taken. PrepareShow copies the
 * default text and the remark into the controls, so both must be set before it runs; afterwards
 * ObtainText and CheckInput read the editor, not the default. Which checks run depends on the
 * setters called beforehand.
 */
#include "QBMemoEditFrame.h"

#include "libwyseDLL.h"

#include "libwyseRoutines.h"

#include <QLabel>
#include <QPlainTextEdit>

TQBMemoEditFrame::TQBMemoEditFrame(QWidget *AOwner) : TQBPopupFrame(AOwner)
{
    FmeText = new QPlainTextEdit(this);
    FmeText->setObjectName(QStringLiteral("meText"));
    FmeText->setFrameShape(QFrame::NoFrame);
    FmeText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FPanelBottom = new QWidget(this);
    FPanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    FlaRemark = new QLabel(FPanelBottom);
    FlaRemark->setObjectName(QStringLiteral("laRemark"));
    FPanelBottom->hide();
    FlaRemark->hide();
    resize(300, 200);
}

QString TQBMemoEditFrame::ObtainText() const { return FmeText->toPlainText(); }

void TQBMemoEditFrame::PrepareShow()
{
    FmeText->setPlainText(FDefaultText);
    FlaRemark->setText(FRemark);
    Relayout();
}

void TQBMemoEditFrame::HandleShow(QObject *) { FmeText->setFocus(); }

bool TQBMemoEditFrame::HandleKeyPress(QObject *, int &Key)
{
    return (Key == Qt::Key_Return || Key == Qt::Key_Enter) && FmeText->hasFocus();
}

bool TQBMemoEditFrame::CheckInput(QString &Error) const
{
    // A passed column check does not end the method, so the text may have to pass the checks below
    // as well.
    if (FChecksColumnList && !CheckTypedColumnList(FmeText->toPlainText(), Error))
        return false;
    if (FSubqueryEngine) {
        const QString text = FmeText->toPlainText();
        // What counts is whether the text parses, so the statement is released at once.
        if (void *statement = ParseSubqueryStatement(FSubqueryEngine, text, false)) {
            wyse::qb_freeStatement(statement);
            return true;
        }
        // What is no SELECT is kept as an expression in brackets.
        return CheckTypedExpression(FSubqueryEngine, text, Error);
    }
    return !FValueListEngine || CheckTypedValueList(FValueListEngine, FmeText->toPlainText(), Error);
}

void TQBMemoEditFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    Relayout();
}

void TQBMemoEditFrame::Relayout()
{
    const double scale = logicalDpiX() / 96.0;
    const bool remark = !FRemark.isEmpty();
    FlaRemark->setVisible(remark);
    FPanelBottom->setVisible(remark);
    // Without a remark the strip has height 0 and the editor fills the frame. With one, a frame
    // 200 high at 96 dpi gives the editor 179 pixels and the strip 21.
    const int bottom = remark ? qRound(21 * scale) : 0;
    FmeText->setGeometry(0, 0, width(), height() - bottom);
    FPanelBottom->setGeometry(0, height() - bottom, width(), bottom);
    FlaRemark->setGeometry(qRound(8 * scale), qRound(4 * scale), width() - qRound(16 * scale), bottom - qRound(4 * scale));
}
