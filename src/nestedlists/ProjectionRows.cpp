/*
 * Draws and runs the two kinds of row in the projection list. The data row only adds the list's
 * keyword colour to the field name. The footer row lays out an add picture and a hint, and filters
 * the events of both children: presses are passed on to the list as row presses, and a completed
 * left click on the picture adds a projection.
 */
#include "ProjectionRows.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QMouseEvent>
#include <QPainter>

using namespace nestedrows;

namespace {

// Read at each hover, so a change of theme shows the next time the mouse enters the picture.
bool isDark() { return ZelmoraOptions.ZelmoraTheme == themeDark; }

} // namespace

// ---- TProjectionNestedListDataRow

void TProjectionNestedListDataRow::SetUpFont()
{
    SetUpRowFont(this, {FieldNameLabel()});
    if (ProjectionList())
        SetControlFontColor(FieldNameLabel(), ProjectionList()->KeywordFontColor());
}

// ---- TProjectionNestedListFooterRow

TProjectionNestedListFooterRow::TProjectionNestedListFooterRow(QWidget *AOwner) : TNestedListRow(AOwner)
{
    FEmptyHintsLabel = new TNestedListHighDPILabel(this);
    FEmptyHintsLabel->setWordWrap(false);
    FEmptyHintsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FEmptyHintsLabel->setTextFormat(Qt::PlainText);
    FEmptyHintsLabel->setText(Localization::rsProjectionEmptyHint);
    SetControlFontColor(FEmptyHintsLabel, clGrayText);
    // Both children are filtered because a press on them would otherwise not reach the list as a
    // press on this row.
    FEmptyHintsLabel->installEventFilter(this);
    FAddImage = new QLabel(this);
    FAddImage->installEventFilter(this);
    SetRowTypeValue(1);
}

// The picture is unbound while the label still exists; Qt deletes the child widgets later, in the
// base destructor.
TProjectionNestedListFooterRow::~TProjectionNestedListFooterRow() { UnbindImageFromControl(this, FAddImage); }

int TProjectionNestedListFooterRow::S(int Value) const { return qRound(Value * ControlScaleFactor(this)); }

void TProjectionNestedListFooterRow::SetUpFont()
{
    SetUpRowFont(this, {FEmptyHintsLabel});
    UpdateLabelColors();
}

void TProjectionNestedListFooterRow::UpdateUIControls()
{
    // Each part is rounded by itself, which can differ from scaling the sum: at a factor of 1.25
    // this gives 23 + 3 + 3 = 29, where S(22) would give 28.
    const int h = S(18) + S(2) + S(2);
    resize(width(), h);
    // Loaded once only, so that a later layout pass does not replace the hover picture under the
    // mouse.
    if (!FButtonImageLoaded) {
        ShowPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
        FAddImage->resize(PictureSize(FAddImage, S(16)));
        FButtonImageLoaded = true;
    }
    FAddImage->move(S(12), S(1) + (h - FAddImage->height()) / 2);
    FEmptyHintsLabel->setVisible(DataNode() && DataNode()->ChildNodesCount() == 0);
    // isVisibleTo() ignores whether the row itself is on screen yet, so the hint also gets its
    // place before the row is first shown.
    if (FEmptyHintsLabel->isVisibleTo(this))
        FEmptyHintsLabel->setGeometry(S(12) + FAddImage->width() + S(7), 0,
                                      CaptionWidth(ProjectionList(), FEmptyHintsLabel), h);
    UpdateLabelColors();
}

void TProjectionNestedListFooterRow::UpdateLabelColors()
{
    if (ProjectionList())
        SetControlFontColor(FEmptyHintsLabel, ProjectionList()->HintsFontColor());
}

void TProjectionNestedListFooterRow::paintEvent(QPaintEvent *)
{
    TColor colour = BackgroundColor();
    if (Selected()) {
        TProjectionNestedList *list = ProjectionList();
        // A row without a list takes the dark, inactive colour.
        colour = SelectedRowColor(!list || list->DarkTheme(), list && list->Active());
        SetBackgroundColor(colour);
    }
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(colour));
}

bool TProjectionNestedListFooterRow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == FAddImage)
            ShowPicture(this, FAddImage,
                        isDark() ? QStringLiteral("BTN_FILTER_ADD_HOVER_DM") : QStringLiteral("BTN_FILTER_ADD_HOVER"));
        break;
    case QEvent::Leave:
        if (watched == FAddImage)
            ShowPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const bool isDouble = event->type() == QEvent::MouseButtonDblClick;
        NotifyNestedListRowMouseDown(static_cast<QMouseEvent *>(event), isDouble);
        // Only a single press arms the add action. A double click arrives as press, release,
        // double click, release, so its second release adds nothing.
        FPressedOnChild = !isDouble;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!FPressedOnChild)
            return true;
        FPressedOnChild = false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release must still lie on the picture: dragging off it before letting go cancels the
        // click. On the hint a click only reports the press.
        if (watched == FAddImage && mouse->button() == Qt::LeftButton &&
            FAddImage->rect().contains(mouse->position().toPoint()))
            AddImageClick();
        return true;
    }
    default: break;
    }
    return TNestedListRow::eventFilter(watched, event);
}

// The list is used without a test, so SetNestedList() must have been called before the picture can
// be clicked.
void TProjectionNestedListFooterRow::AddImageClick() { ProjectionList()->AddNewProjectionNode(-1); }
