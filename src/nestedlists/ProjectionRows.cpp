#include "ProjectionRows.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PopupEditForms.h"
#include "ScaledFont.h"
#include "SortRows.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTreeWidget>

using namespace nestedrows;

namespace {

constexpr TColor WarningFontColor = 0x241CED; // RGB(237, 28, 36)
constexpr TColor HoverDark = 0x36291A;        // RGB(26, 41, 54)
constexpr TColor HoverLight = 0xFFF9F3;       // RGB(243, 249, 255)
constexpr TColor RestingDark = 0x282828;

bool isDark() { return ZelmoraOptions.ZelmoraTheme == themeDark; }

} // namespace

// ---- TProjectionNestedListDataRow

TProjectionNestedListDataRow::TProjectionNestedListDataRow(QWidget *AOwner) : TNestedListWarningStatusRow(AOwner)
{
    FEnableCheckBox = new TNestedListCheckBox(this);
    FEnableCheckBox->setText(QString());
    FEnableCheckBox->setChecked(false);
    FEnableCheckBox->installEventFilter(this);
    FFieldNameLabel = new TNestedListHighDPILabel(this);
    FFieldNameLabel->setWordWrap(false);
    FFieldNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FFieldNameLabel->setTextFormat(Qt::PlainText);
    FFieldNameLabel->setCursor(Qt::PointingHandCursor);
    SetControlFontColor(FFieldNameLabel, 0xFF0000);
    FFieldNameLabel->installEventFilter(this);
    FAddImage = new QLabel(this);
    FAddImage->setProperty("Hint", Localization::rsListAdd);
    FAddImage->hide();
    FAddImage->installEventFilter(this);
    FDeleteImage = new QLabel(this);
    FDeleteImage->setCursor(Qt::PointingHandCursor);
    FDeleteImage->hide();
    FDeleteImage->installEventFilter(this);
    SetRowTypeValue(0);
}

TProjectionNestedListDataRow::~TProjectionNestedListDataRow()
{
    UnbindImageFromControl(this, FDeleteImage);
    UnbindImageFromControl(this, FAddImage);
}

int TProjectionNestedListDataRow::S(int Value) const { return qRound(Value * ControlScaleFactor(this)); }

void TProjectionNestedListDataRow::SetUpFont()
{
    if (const std::optional<QFont> font = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont)) {
        setFont(*font);
        FFieldNameLabel->setFont(*font);
    }
    if (ProjectionList())
        SetControlFontColor(FFieldNameLabel, ProjectionList()->KeywordFontColor());
}

void TProjectionNestedListDataRow::UpdateUIControls()
{
    TProjectionNestedListDataNode *node = ProjectionNode();
    TProjectionNestedList *list = ProjectionList();
    if (!node || !list)
        return;
    const int h = S(18) + S(2) + S(2);
    resize(width(), h);
    const bool last = !node->ParentNode() || node->NodeIndex() == node->ParentNode()->ChildNodesCount() - 1;

    FEnableCheckBox->setProperty("DarkTheme", list->DarkTheme());
    const int box = S(14);
    FEnableCheckBox->setGeometry(S(12), (h - box) / 2, box, box);
    FEnableCheckBox->setChecked(node->Enable);
    int x = S(12) + box + S(5);

    FFieldNameLabel->setText(node->FieldName.isEmpty() ? QStringLiteral("<?>") : node->FieldName);
    FFieldNameLabel->setGeometry(x, 0, CaptionWidth(list, FFieldNameLabel) + S(1), h);
    x += FFieldNameLabel->width() + S(5);

    QLabel *warning = WarningImage();
    warning->setVisible(node->HasWarning() && node->Enable);
    if (warning->isVisibleTo(this)) {
        warning->move(x, S(3));
        warning->setToolTip(node->WarningMessage());
        x += warning->width() + S(5);
    }

    FAddImage->setVisible(last);
    if (last) {
        ShowPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
        const QSize size = PictureSize(FAddImage, S(16));
        FAddImage->setGeometry(x + S(7), S(1) + (h - size.height()) / 2, size.width() + S(1), size.height());
    }

    const int deleteIndex = isDark() ? 583 : 582;
    if (FDeleteImage->property("ImageIndex").toInt() != deleteIndex) {
        FDeleteImage->setProperty("ImageIndex", deleteIndex);
        LoadImageFromImageList(il16x16, this, FDeleteImage, deleteIndex, true);
    }
    const QSize deleteSize = PictureSize(FDeleteImage, S(16));
    FDeleteImage->setGeometry(width() - S(20) - deleteSize.width(), S(1) + (h - deleteSize.height()) / 2,
                              deleteSize.width(), deleteSize.height());
    UpdateLabelColors();
}

void TProjectionNestedListDataRow::UpdateLabelColors()
{
    TProjectionNestedListDataNode *node = ProjectionNode();
    TProjectionNestedList *list = ProjectionList();
    if (!node || !list)
        return;
    TColor colour = list->DisableColor();
    if (node->Enable)
        colour = node->HasWarning() ? WarningFontColor : list->KeywordFontColor();
    SetControlFontColor(FFieldNameLabel, colour);
}

void TProjectionNestedListDataRow::paintEvent(QPaintEvent *)
{
    TProjectionNestedList *list = ProjectionList();
    TColor colour = BackgroundColor();
    if (!Selected()) {
        if (isDark() && colour == 0x523B17)
            colour = RestingDark;
        else if (!isDark() && colour == 0xFFEDD6)
            colour = clWindow;
    } else {
        colour = SelectedRowColor(!list || list->DarkTheme(), list && list->Active());
    }
    SetBackgroundColor(colour);
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(colour));
}

void TProjectionNestedListDataRow::RowMouseEnter(QObject *Sender)
{
    FDeleteImage->show();
    SetBackgroundColor(isDark() ? HoverDark : HoverLight);
    update();
    if (Sender == FAddImage)
        ShowPicture(this, FAddImage,
                    isDark() ? QStringLiteral("BTN_FILTER_ADD_HOVER_DM") : QStringLiteral("BTN_FILTER_ADD_HOVER"));
}

void TProjectionNestedListDataRow::RowMouseLeave(QObject *Sender)
{
    FDeleteImage->hide();
    SetBackgroundColor(isDark() ? RestingDark : clWindow);
    update();
    if (Sender == FAddImage)
        ShowPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
}

bool TProjectionNestedListDataRow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == FFieldNameLabel) {
            QFont font = FFieldNameLabel->font();
            font.setUnderline(true);
            FFieldNameLabel->setFont(font);
        }
        RowMouseEnter(watched == FAddImage ? watched : this);
        break;
    case QEvent::Leave:
        if (watched == FFieldNameLabel) {
            QFont font = FFieldNameLabel->font();
            font.setUnderline(false);
            FFieldNameLabel->setFont(font);
        }
        RowMouseLeave(watched == FAddImage ? watched : this);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool isDouble = event->type() == QEvent::MouseButtonDblClick;
        if (watched == FEnableCheckBox) {
            EnableCheckBoxMouseDown(ShiftOf(mouse) | (isDouble ? TShiftState(ssDouble) : 0));
            return true;
        }
        NotifyNestedListRowMouseDown(mouse, isDouble);
        FPressedOnChild = !isDouble;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (watched == FEnableCheckBox || !FPressedOnChild)
            return true;
        FPressedOnChild = false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()) ||
            mouse->button() != Qt::LeftButton)
            return true;
        if (watched == FAddImage)
            AddImageClick();
        else if (watched == FDeleteImage)
            DeleteImageClick();
        else if (watched == FFieldNameLabel)
            FieldNameLabelClick();
        return true;
    }
    default: break;
    }
    return TNestedListWarningStatusRow::eventFilter(watched, event);
}

void TProjectionNestedListDataRow::EnableCheckBoxMouseDown(TShiftState Shift)
{
    TProjectionNestedList *list = ProjectionList();
    if (!list)
        return;
    list->RowMouseDown(this, mbLeft, Shift & ~TShiftState(ssDouble));
    ProjectionNode()->Enable = !ProjectionNode()->Enable;
    UpdateUIControls();
    list->HandleRowContentChange(this);
    if (Shift & ssDouble)
        FEnableCheckBox->SetStopToggleOnce(true);
}

void TProjectionNestedListDataRow::AddImageClick() { ProjectionList()->AddNewProjectionNode(-1); }

void TProjectionNestedListDataRow::DeleteImageClick() { ProjectionList()->DeleteSelectedNodes(true); }

QPoint TProjectionNestedListDataRow::FieldNameAnchor() const
{
    return mapToGlobal(QPoint(FFieldNameLabel->x(), FFieldNameLabel->y() + FFieldNameLabel->height()));
}

void TProjectionNestedListDataRow::FieldNameLabelClick()
{
    TProjectionNestedList *list = ProjectionList();
    PopupFieldNameList(
        this, FieldNameAnchor(), list->FieldList().Names, list->AllowCustomFieldName, ProjectionNode()->FieldName,
        true, list->FieldNameFormSize,
        [this](QObject *sender, TVTItemNodeObject *field) { PopupFieldNameSelectObject(sender, field); },
        [this](QObject *sender) { FieldNamePopupClose(sender); });
}

void TProjectionNestedListDataRow::FieldNamePopupClose(QObject *Sender)
{
    if (auto *popup = dynamic_cast<TVirtualTreeForm *>(Sender))
        ProjectionList()->FieldNameFormSize = popup->size();
}

void TProjectionNestedListDataRow::PopupFieldNameSelectObject(QObject *Sender, TVTItemNodeObject *Field)
{
    Q_UNUSED(Sender);
    auto *item = dynamic_cast<TPopupEditVTItemNodeObject *>(Field);
    if (!item)
        return;
    TProjectionNestedList *list = ProjectionList();
    if (item->Value == CustomFieldValue) {
        // The editor opens after the popup has finished with its own event.
        const quint32 formID = HostFormID(list);
        const QPoint at = FieldNameAnchor();
        QPointer<TProjectionNestedListDataRow> row(this);
        ThreadCenter->StartThread([row, formID, at] {
            ThreadCenter->Queue([row, formID, at] {
                if (row)
                    row->OpenCustomFieldNameEditor(formID, at);
            });
        });
        return;
    }
    const int index = item->Value;
    if (index < 0 || index >= list->FieldList().Count() ||
        list->FieldList().Names[index] == ProjectionNode()->FieldName)
        return;
    ProjectionNode()->FieldName = list->FieldList().Names[index];
    UpdateUIControls();
    list->HandleRowContentChange(this);
}

void TProjectionNestedListDataRow::OpenCustomFieldNameEditor(quint32 FormID, const QPoint &At)
{
    if (!IsFormAlive(FormID))
        return;
    auto *editor = new TEditForm(this);
    editor->edValue->setText(ProjectionNode()->FieldName);
    editor->SetEditStringEvent([this](QObject *sender, const QString &value) { CustomFieldNameEdited(sender, value); });
    editor->PopupModal(At.x(), At.y());
}

void TProjectionNestedListDataRow::CustomFieldNameEdited(QObject *Sender, const QString &Value)
{
    Q_UNUSED(Sender);
    if (Value == ProjectionNode()->FieldName)
        return;
    ProjectionNode()->FieldName = Value;
    UpdateUIControls();
    ProjectionList()->HandleRowContentChange(this);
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
    FEmptyHintsLabel->installEventFilter(this);
    FAddImage = new QLabel(this);
    FAddImage->installEventFilter(this);
    SetRowTypeValue(1);
}

TProjectionNestedListFooterRow::~TProjectionNestedListFooterRow() { UnbindImageFromControl(this, FAddImage); }

int TProjectionNestedListFooterRow::S(int Value) const { return qRound(Value * ControlScaleFactor(this)); }

void TProjectionNestedListFooterRow::SetUpFont()
{
    if (const std::optional<QFont> font = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont)) {
        setFont(*font);
        FEmptyHintsLabel->setFont(*font);
    }
    UpdateLabelColors();
}

void TProjectionNestedListFooterRow::UpdateUIControls()
{
    const int h = S(18) + S(2) + S(2);
    resize(width(), h);
    if (!FButtonImageLoaded) {
        ShowPicture(this, FAddImage, QStringLiteral("BTN_FILTER_ADD"));
        FAddImage->resize(PictureSize(FAddImage, S(16)));
        FButtonImageLoaded = true;
    }
    FAddImage->move(S(12), S(1) + (h - FAddImage->height()) / 2);
    FEmptyHintsLabel->setVisible(DataNode() && DataNode()->ChildNodesCount() == 0);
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
        FPressedOnChild = !isDouble;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!FPressedOnChild)
            return true;
        FPressedOnChild = false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == FAddImage && mouse->button() == Qt::LeftButton &&
            FAddImage->rect().contains(mouse->position().toPoint()))
            AddImageClick();
        return true;
    }
    default: break;
    }
    return TNestedListRow::eventFilter(watched, event);
}

void TProjectionNestedListFooterRow::AddImageClick() { ProjectionList()->AddNewProjectionNode(-1); }
