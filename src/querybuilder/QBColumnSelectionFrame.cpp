/*
 * Lets the user view and change one query column on two tabs, a field picked from a tree or free
 * SQL text. PrepareShow chooses the tab from the default component, or from the default page when
 * there is none, and fills the controls. ObtainComponent then reads the current tab, writes the
 * input into an engine column and returns its handle. Options and the default component have to be
 * set before PrepareShow, which reads them.
 */
#include "QBColumnSelectionFrame.h"

#include "Localization.h"
#include "QBFieldSelectionTreeFrame.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TQBColumnSelectionFrame::TQBColumnSelectionFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBPopupFrame(AOwner), FQBEngineHandle(QBEngineHandle)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(FPageControl);

    auto *tsIdentifier = new QWidget;
    auto *identifierLayout = new QVBoxLayout(tsIdentifier);
    identifierLayout->setContentsMargins(0, 0, 0, 0);
    FFieldTree = new TQBFieldSelectionTreeFrame(tsIdentifier, QBEngineHandle);
    // The lambda may hold this, because the tree is a descendant of the frame and dies with it.
    FFieldTree->OnFieldClick = [this](QObject *sender) { HandleClick(sender); };
    identifierLayout->addWidget(FFieldTree, 1);
    FPanelAggregate = new QWidget(tsIdentifier);
    FPanelAggregate->setFixedHeight(33);
    auto *aggregateLayout = new QHBoxLayout(FPanelAggregate);
    aggregateLayout->setContentsMargins(9, 6, 9, 6);
    aggregateLayout->setSpacing(16);
    FlaAggregate = new QLabel(Localization::rsAggregate + QLatin1Char(':'), FPanelAggregate);
    FcbAggregate = new QComboBox(FPanelAggregate);
    FcbAggregate->setObjectName(QStringLiteral("cbAggregate"));
    aggregateLayout->addWidget(FlaAggregate);
    aggregateLayout->addWidget(FcbAggregate, 1);
    identifierLayout->addWidget(FPanelAggregate);
    // The tabs must be added in this order: their indexes 0 and 1 are compared with cspIdentifier
    // and cspCustom throughout.
    FPageControl->addTab(tsIdentifier, Localization::rsIdentifier);

    FmeCustom = new QPlainTextEdit;
    FmeCustom->setObjectName(QStringLiteral("meCustom"));
    FmeCustom->setFrameShape(QFrame::NoFrame);
    FPageControl->addTab(FmeCustom, Localization::rsFilterCustom);

    FillAggregateChoices();
    resize(300, 360);
}

// These setters just store a value in the tree and refresh nothing here, so they belong before
// PrepareShow.
void TQBColumnSelectionFrame::SetShowWildcard(bool AValue) { FFieldTree->ShowWildcard = AValue; }
void TQBColumnSelectionFrame::SetShowAliasField(bool AValue) { FFieldTree->ShowAliasField = AValue; }
void TQBColumnSelectionFrame::SetShowAliasObject(bool AValue) { FFieldTree->ShowAliasObject = AValue; }
void TQBColumnSelectionFrame::SetShowSelectColumnOnly(bool AValue) { FFieldTree->ShowSelectColumnOnly = AValue; }
void TQBColumnSelectionFrame::SetSourceComponentsVector(void *AValue) { FFieldTree->SourceComponentsVector = AValue; }

// Offers a blank entry for "no aggregate" at index 0, followed by the functions. Type 6 gives six
// entries, type 7 only the blank one.
void TQBColumnSelectionFrame::FillAggregateChoices()
{
    FcbAggregate->clear();
    const qint32 type = wyse::qb_getDatabaseType(FQBEngineHandle);
    // Only the systems the builder knows get aggregate functions.
    if ((type >= 1 && type <= 6) || type == 12 || type == 13)
        FcbAggregate->addItems({QStringLiteral("SUM"), QStringLiteral("MAX"), QStringLiteral("MIN"),
                                QStringLiteral("AVG"), QStringLiteral("COUNT")});
    FcbAggregate->insertItem(0, QString());
    // Filling the empty box selects SUM, and the insert above shifts that selection to index 1, so
    // the blank must be selected explicitly.
    FcbAggregate->setCurrentIndex(0);
}

// A default component wins over the default page. If it is neither a field nor an expression
// column, no page is prepared and the controls stay as they were.
void TQBColumnSelectionFrame::PrepareShow()
{
    if (FDefaultComponentHandle) {
        const qint32 kind = wyse::qb_getComponentType(FDefaultComponentHandle);
        if (kind == QBKindFieldColumn)
            PrepareIdentifierPage(FDefaultComponentHandle);
        else if (kind == QBKindAnyExpressionColumn)
            PrepareCustomPage(FDefaultComponentHandle);
    } else if (FDefaultPage == cspCustom) {
        PrepareCustomPage(nullptr);
    } else {
        PrepareIdentifierPage(nullptr);
    }
}

void TQBColumnSelectionFrame::PrepareIdentifierPage(void *Component)
{
    FPageControl->setCurrentIndex(cspIdentifier);
    FFieldTree->PrepareShow(Component);
    FPanelAggregate->setVisible(FShowAggregate);
    FmeCustom->clear();
    if (FShowAggregate && Component) {
        TQBSQLFieldColumnComponent column{};
        wyse::qb_getFieldColumnInfo(Component, &column);
        const QString aggregate = QString::fromUtf8(column.aggregateFunc ? column.aggregateFunc : "");
        // The search is exact and case-sensitive: "SUM" is found, "sum" is added as an extra
        // entry, and an empty aggregate matches the blank at index 0.
        const int index = FcbAggregate->findText(aggregate);
        if (index >= 0) {
            FcbAggregate->setCurrentIndex(index);
        } else {
            // An aggregate the list does not offer is still shown as it is.
            FcbAggregate->addItem(aggregate);
            FcbAggregate->setCurrentIndex(FcbAggregate->count() - 1);
        }
    }
}

void TQBColumnSelectionFrame::PrepareCustomPage(void *Component)
{
    QString text;
    if (Component) {
        TQBSQLAnyExpressionColumnComponent column{};
        wyse::qb_getAnyExpressionColumnInfo(Component, &column);
        text = QString::fromUtf8(column.expression ? column.expression : "");
    }
    FPageControl->setCurrentIndex(cspCustom);
    // The tree is prepared without a component, so the identifier tab has no preselected field if
    // the user switches to it.
    FFieldTree->PrepareShow(nullptr);
    FPanelAggregate->setVisible(FShowAggregate);
    FmeCustom->setPlainText(text);
}

void *TQBColumnSelectionFrame::ObtainComponent()
{
    if (FPageControl->currentIndex() == cspIdentifier) {
        void *component = FFieldTree->ObtainComponent();
        if (!component)
            return nullptr;
        TQBSQLFieldColumnComponent column{};
        wyse::qb_getFieldColumnInfo(component, &column);
        // The texts are copied into local arrays that outlive the set call below, since the record
        // holds bare pointers. A null alias or field name goes back as an empty string.
        const QByteArray alias(column.definedAlias ? column.definedAlias : "");
        const QByteArray field(column.fieldName ? column.fieldName : "");
        const QByteArray aggregate = FcbAggregate->currentText().toUtf8();
        column.definedAlias = alias.constData();
        column.fieldName = field.constData();
        column.aggregateFunc = aggregate.constData();
        wyse::qb_setFieldColumnInfo(component, &column);
        return component;
    }
    if (FPageControl->currentIndex() == cspCustom) {
        // An expression column that is being edited is written in place and keeps its handle and
        // alias. In the other cases, such as a field column turned into free text, a new column is
        // made.
        void *component =
            FDefaultComponentHandle && wyse::qb_getComponentType(FDefaultComponentHandle) == QBKindAnyExpressionColumn
                ? FDefaultComponentHandle
                : wyse::qb_createAnyExpressionColumn();
        TQBSQLAnyExpressionColumnComponent column{};
        wyse::qb_getAnyExpressionColumnInfo(component, &column);
        const QByteArray alias(column.definedAlias ? column.definedAlias : "");
        const QByteArray expression = FmeCustom->toPlainText().toUtf8();
        column.definedAlias = alias.constData();
        column.expression = expression.constData();
        wyse::qb_setAnyExpressionColumnInfo(component, &column);
        return component;
    }
    return nullptr;
}

// Without the check, or on the identifier tab, the input passes and Error is left untouched.
bool TQBColumnSelectionFrame::CheckInput(QString &Error) const
{
    if (!FChecksTypedExpression || FPageControl->currentIndex() != cspCustom)
        return true;
    return CheckTypedExpression(FQBEngineHandle, FmeCustom->toPlainText(), Error);
}

// Returns true for two keys, depending on the focus: Escape in the tree's filter, and Enter in the
// text box, where it starts a new line. Key itself is not changed.
bool TQBColumnSelectionFrame::HandleKeyPress(QObject *, int &Key)
{
    if (Key == Qt::Key_Escape && FFieldTree->FilterEdit()->hasFocus())
        return true;
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && FmeCustom->hasFocus())
        return true;
    return false;
}

// The focus follows the current tab, so PrepareShow must have chosen it before.
void TQBColumnSelectionFrame::HandleShow(QObject *)
{
    if (FPageControl->currentIndex() == cspIdentifier)
        FFieldTree->HandleShow();
    else
        FmeCustom->setFocus();
}

void TQBColumnSelectionFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    FFieldTree->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle);
}
