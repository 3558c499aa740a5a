/*
 * Shows one join as a header, with the left source, a join type button and the right source, above
 * an embedded condition editor. The header is read from the engine on each refresh and then laid
 * out from the measured widths of its parts. Clicking the button opens a list of join types, and
 * the choice is written to the engine through a modifier. Engine notices about the FROM clause
 * bring the header up to date, while the condition editor receives every notice.
 */
#include "QBJoinDetailsFrame.h"

#include "DarkTheme.h"
#include "BaseForm.h"
#include "ImageLoadFunctions.h"
#include "QBFunctionObjects.h"
#include "QBJoinConditionFrame.h"
#include "QBJoinTypeListFrame.h"
#include "QBPopupForm.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace {

int scaled(const QWidget *w, int value) { return qRound(value * w->logicalDpiX() / 96.0); }

QString sourceLabel(void *engine, void *source)
{
    // A join side the engine did not report gives an empty label.
    if (!source)
        return {};
    TQBSQLAbstractSourceComponent record{};
    wyse::qb_getSourceInfo(source, &record);
    const QString alias = record.alias ? QString::fromUtf8(record.alias) : QString();
    // The alias wins when there is one, so a source with alias o reads just "o"; otherwise the
    // label is the source's SQL text.
    return alias.isEmpty() ? ObtainComponentSQL(engine, source) : alias;
}

} // namespace

TQBJoinDetailsFrame::TQBJoinDetailsFrame(QWidget *AOwner, void *QBEngineHandle, void *JoinComponentHandle)
    : TQBPopupFrame(AOwner), FQBEngineHandle(QBEngineHandle), FJoinComponentHandle(JoinComponentHandle)
{
    FPanelTop = new QWidget(this);
    FPanelTop->setObjectName(QStringLiteral("PanelTop"));
    FPanelBottom = new QWidget(this);
    FPanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    FlaTableLeft = new QLabel(FPanelTop);
    FlaTableLeft->setObjectName(QStringLiteral("laTableLeft"));
    FlaTableRight = new QLabel(FPanelTop);
    FlaTableRight->setObjectName(QStringLiteral("laTableRight"));
    FbtJoinType = new QToolButton(FPanelTop);
    FbtJoinType->setObjectName(QStringLiteral("btJoinType"));
    FbtJoinType->setAutoRaise(true);
    // The popup's corner is the bottom left of the button in screen coordinates, so the list drops
    // down from it.
    connect(FbtJoinType, &QToolButton::clicked, this,
            [this] { ShowJoinTypePopup(FbtJoinType->mapToGlobal(QPoint(0, FbtJoinType->height()))); });
    FJoinConditionFrame = new TQBJoinConditionFrame(FPanelBottom, QBEngineHandle, JoinComponentHandle);
    resize(360, 300);
}

void TQBJoinDetailsFrame::SetRelatedSourceComponentsVector(void *AValue)
{
    FJoinConditionFrame->SetRelatedSourceComponentsVector(AValue);
}

void TQBJoinDetailsFrame::PrepareShow()
{
    FJoinConditionFrame->PrepareShow();
    RefreshJoinDetails();
}

bool TQBJoinDetailsFrame::HandleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    // The condition editor may change Key through the reference; its return value is not passed
    // on, and this frame reports false for every key.
    FJoinConditionFrame->HandleKeyDown(Sender, Key, Shift);
    return false;
}

void TQBJoinDetailsFrame::HandleShow(QObject *Sender) { FJoinConditionFrame->HandleShow(Sender); }

void TQBJoinDetailsFrame::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    // The labels and the join type come from the FROM clause alone, so other changes leave the
    // header as it is.
    if (wyse::qb_elementSetContains(ElementEnumSet, QBClauseFROM))
        RefreshJoinDetails();
    FJoinConditionFrame->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
}

void TQBJoinDetailsFrame::RefreshJoinDetails()
{
    void *left = nullptr;
    void *right = nullptr;
    // The lookup takes a vector for warnings, but the header shows none, so it is released unread.
    // Both sides start as nil and stay so unless the call fills them in.
    void *warnings = wyse::qb_createComponentVector();
    wyse::qb_findJoinDisplayInfo(FQBEngineHandle, FJoinComponentHandle, &left, &right, warnings);
    wyse::qb_freeComponentVector(warnings);
    FlaTableLeft->setText(sourceLabel(FQBEngineHandle, left));
    FlaTableRight->setText(sourceLabel(FQBEngineHandle, right));
    FlaTableLeft->adjustSize();
    FlaTableRight->adjustSize();

    TQBSQLJoinSourceNodeComponent record{};
    wyse::qb_getJoinInfo(FJoinComponentHandle, &record);
    const QString picture = ObtainJoinTypeArrowImageName(record.joinType);
    FbtJoinType->setProperty("Picture", picture);
    // The old icon is cleared before loading because the null test below decides between picture
    // and text. Otherwise a type without a picture would keep showing the previous type's.
    FbtJoinType->setIcon(QIcon());
    TImageLoadFunctions::LoadImageFromResourceName(this, FbtJoinType, picture, false, true);
    // A join without a picture of its own is named instead.
    FbtJoinType->setToolButtonStyle(FbtJoinType->icon().isNull() ? Qt::ToolButtonTextOnly
                                                                  : Qt::ToolButtonIconOnly);
    FbtJoinType->setText(ObtainJoinTypeName(record.joinType));
    // The button is measured after its icon, style and text are set, and the labels after their
    // text, because LayoutTop positions everything from these widths.
    FbtJoinType->adjustSize();
    FbtJoinType->update();
    LayoutTop();
}

void TQBJoinDetailsFrame::LayoutTop()
{
    const int top = scaled(this, 54);
    FPanelTop->setGeometry(0, 0, width(), top);
    FPanelBottom->setGeometry(0, top, width(), std::max(0, height() - top));
    FJoinConditionFrame->setGeometry(0, 0, FPanelBottom->width(), FPanelBottom->height());
    // The button is centred and the labels hang off its sides, so long names grow outwards without
    // moving it. With a panel of 360 and a button of 25, the left edge is 167.
    const int buttonLeft = int(std::floor((FPanelTop->width() - FbtJoinType->width()) / 2.0));
    FbtJoinType->move(buttonLeft, scaled(this, 6));
    const int gap = scaled(this, 6);
    FlaTableLeft->move(buttonLeft - gap - FlaTableLeft->width(), (top - FlaTableLeft->height()) / 2);
    FlaTableRight->move(buttonLeft + FbtJoinType->width() + gap, (top - FlaTableRight->height()) / 2);
}

void TQBJoinDetailsFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    LayoutTop();
}

void TQBJoinDetailsFrame::changeEvent(QEvent *event)
{
    TQBPopupFrame::changeEvent(event);
    // Another screen can have a different dpi, so the picture is loaded and the parts are measured
    // again, not just moved.
    if (event->type() == QEvent::ScreenChangeInternal)
        RefreshJoinDetails();
}

void TQBJoinDetailsFrame::ShowJoinTypePopup(const QPoint &ScreenPoint)
{
    // The join is read afresh, so the list opens on its current type and custom text even if these
    // changed since the last refresh.
    TQBSQLJoinSourceNodeComponent record{};
    wyse::qb_getJoinInfo(FJoinComponentHandle, &record);
    auto *frame = new TQBJoinTypeListFrame(nullptr);
    frame->SetDefaultJoinType(record.joinType);
    frame->SetDefaultCustomJoinString(record.joinTypeStr ? QString::fromUtf8(record.joinTypeStr) : QString());
    // A join edited here keeps its condition: it never becomes a comma.
    frame->SetSupportJoinTypeComma(false);
    frame->SetDatabaseType(wyse::qb_getDatabaseType(FQBEngineHandle));
    auto *popup = TBaseForm::Create<TQBPopupForm>(this);
    popup->SetPopupFrame(frame);
    popup->SetShowBottomPanel(false);
    // The handler runs while this frame is still needed, as it captures it; a sender that yields
    // no join type list changes nothing.
    popup->OnOKClick = [this](QObject *sender) {
        if (auto *chosen = PopupFrameOf<TQBJoinTypeListFrame>(sender))
            ApplyJoinType(chosen->ObtainJoinType(), chosen->ObtainCustomJoinString());
    };
    if (AppDarkMode())
        ApplyDarkThemeToForm(popup);
    popup->PrepareShow();
    popup->Popup(ScreenPoint.x(), ScreenPoint.y());
}

void TQBJoinDetailsFrame::ApplyJoinType(quint8 JoinType, const QString &CustomJoinString)
{
    void *join = FJoinComponentHandle;
    // The modifier captures the UTF-8 bytes by value, so they stay valid for as long as the
    // function object exists.
    const QByteArray custom = CustomJoinString.toUtf8();
    // The join is written only inside the modifier, which the engine runs as part of its editing
    // call. The header is not refreshed here; that happens when a notice naming the FROM clause
    // arrives.
    QBRunModifier(
        [join, JoinType, custom](void *) { return WriteJoinType(join, JoinType, custom); },
        [this](void *modifier) { wyse::qb_modifySourceComponent(FQBEngineHandle, QBClauseFROM, this, modifier); });
}
