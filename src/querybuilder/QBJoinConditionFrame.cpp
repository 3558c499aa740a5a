/*
 * Edits the condition of one join by reusing the WHERE list with its layout, clause kind and
 * invalid-reason map pointed at that join. The popup frame around the list forwards show, focus
 * and engine notices to it, and its two arrow buttons move the current row. The list owns a
 * private copy of the vector that limits which sources its column popups offer.
 */
#include "QBJoinConditionFrame.h"

#include "QBColumnSelectionFrame.h"
#include "libwyseDLL.h"

#include <QToolButton>

TQBJoinConditionNestedList::TQBJoinConditionNestedList(QWidget *AOwner, void *QBEngineHandle,
                                                       void *JoinComponentHandle)
    : TQBSQLWhereNestedList(AOwner, QBEngineHandle), FJoinComponentHandle(JoinComponentHandle)
{
}

TQBJoinConditionNestedList::~TQBJoinConditionNestedList()
{
    if (FRelatedSourceComponentsVector)
        wyse::qb_freeComponentVector(FRelatedSourceComponentsVector);
}

void TQBJoinConditionNestedList::SetRelatedSourceComponentsVector(void *AValue)
{
    // The old copy is freed and the field reset first, so passing nil lifts the restriction
    // instead of leaving a dangling handle.
    if (FRelatedSourceComponentsVector)
        wyse::qb_freeComponentVector(FRelatedSourceComponentsVector);
    FRelatedSourceComponentsVector = nullptr;
    if (!AValue)
        return;
    // The items are appended to a vector of the list's own, so the caller keeps ownership of
    // AValue and may free it afterwards.
    FRelatedSourceComponentsVector = wyse::qb_createComponentVector();
    wyse::qb_appendComponentVectorItems(FRelatedSourceComponentsVector, AValue);
}

TQBColumnSelectionFrame *TQBJoinConditionNestedList::NewColumnFrame(TNestedListRow *Row, void *DefaultComponent)
{
    TQBColumnSelectionFrame *frame = TQBSQLWhereNestedList::NewColumnFrame(Row, DefaultComponent);
    // The restriction is handed over as a column frame is created; setting a new vector does not
    // itself update a frame that already exists.
    frame->SetSourceComponentsVector(FRelatedSourceComponentsVector);
    return frame;
}

void TQBJoinConditionNestedList::BindLayout()
{
    wyse::qb_setLayoutJoinCondition(FQBComponentsListLayoutHandle, FJoinComponentHandle);
}

void TQBJoinConditionNestedList::RefreshInvalidReasonMap()
{
    // The list owns the map, so the previous one is released before its handle is overwritten.
    // Without a join the field becomes nil.
    wyse::qb_freeInvalidReasonMap(FComponentInvalidReasonMap);
    FComponentInvalidReasonMap = FJoinComponentHandle ? wyse::qb_createJoinConditionInvalidReasonMap(
                                                            FJoinComponentHandle, ObtainClauseKind(), FQBEngineHandle, this)
                                                      : nullptr;
}

TQBJoinConditionFrame::TQBJoinConditionFrame(QWidget *AOwner, void *QBEngineHandle, void *JoinComponentHandle)
    : TQBPopupFrame(AOwner)
{
    FJoinConditionNestedList = new TQBJoinConditionNestedList(this, QBEngineHandle, JoinComponentHandle);
    FJoinConditionNestedList->setObjectName(QStringLiteral("JoinConditionList"));
    FJoinConditionNestedList->SetParentFrame(this);
    FPanelBottom = new QWidget(this);
    FbtUp = new QToolButton(FPanelBottom);
    FbtUp->setObjectName(QStringLiteral("btUp"));
    FbtUp->setArrowType(Qt::UpArrow);
    FbtUp->setAutoRaise(true);
    FbtDown = new QToolButton(FPanelBottom);
    FbtDown->setObjectName(QStringLiteral("btDown"));
    FbtDown->setArrowType(Qt::DownArrow);
    FbtDown->setAutoRaise(true);
    connect(FbtUp, &QToolButton::clicked, this, [this] { FJoinConditionNestedList->MoveUpCurrentRow(); });
    connect(FbtDown, &QToolButton::clicked, this, [this] { FJoinConditionNestedList->MoveDownCurrentRow(); });
    resize(360, 200);
}

bool TQBJoinConditionFrame::GetCanClose() const { return !FJoinConditionNestedList->IsShowingPopup(); }

void TQBJoinConditionFrame::PrepareShow() { FJoinConditionNestedList->PrepareShow(); }

void TQBJoinConditionFrame::HandleShow(QObject *) { FJoinConditionNestedList->FocusNestedList(); }

void TQBJoinConditionFrame::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    FJoinConditionNestedList->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
}

void TQBJoinConditionFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    // Sizes are given for 96 dpi and scaled: at 120 dpi the strip is 38 pixels high and a button
    // 28, which leaves 5 above and below it.
    const int bottom = qRound(30 * logicalDpiX() / 96.0);
    const int button = qRound(22 * logicalDpiX() / 96.0);
    FJoinConditionNestedList->setGeometry(0, 0, width(), height() - bottom);
    FPanelBottom->setGeometry(0, height() - bottom, width(), bottom);
    FbtUp->setGeometry(4, (bottom - button) / 2, button, button);
    FbtDown->setGeometry(4 + button + 2, (bottom - button) / 2, button, button);
}
