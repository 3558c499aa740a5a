/*
 * Offers the join types as rows of a single-selection list, the last of them an edit for a custom
 * join keyword. The frame gives its defaults to the list's PrepareShow, which builds one data node
 * per offered type, draws the rows and selects the one that matches. A click on a join-type row
 * goes through the list's OnClick to the frame's HandleClick, and the result is read back from the
 * nodes. JoinTypeUNDEF stands for the custom row as well as for no selection, so code that must
 * tell them apart also asks for the selection.
 */
#include "QBJoinTypeListFrame.h"

#include "CollectionTypes.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "WyseJoinKeywords.h"
#include "libwyseRoutines.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr int RowHeight = 92;

// Measures are given for 96 dpi and scaled to the widget's screen: at 120 dpi the row height of 92
// becomes 115.
int scaled(const QWidget *w, int value) { return qRound(value * w->logicalDpiX() / 96.0); }

// Labels and pictures of a row leave the pointer to the row, so that a press
// selects it and a click confirms.
QLabel *rowLabel(QWidget *row)
{
    auto *label = new QLabel(row);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget *separator(QWidget *row)
{
    auto *panel = new QWidget(row);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    panel->setPalette(palette);
    return panel;
}

void placeSeparator(TNestedListRow *row, QWidget *panel)
{
    // The line divides a row from the one above it, so the first row shows none. At 96 dpi a row
    // 400 wide gets a line of 376, from 12 to 388.
    panel->setVisible(row->RowIndex() > 0);
    panel->setGeometry(scaled(row, 12), 0, std::max(0, row->width() - scaled(row, 24)), 1);
}

void loadPicture(QWidget *row, QLabel *image, quint8 joinType)
{
    const QString name = ObtainJoinTypeImageName(joinType);
    // UpdateUIControls runs at every resize; remembering the name on the label keeps it from
    // loading the same picture each time.
    if (image->property("Picture").toString() == name)
        return;
    image->setProperty("Picture", name);
    TImageLoadFunctions::LoadImageFromResourceName(row, image, name, false, true);
}

} // namespace

// ---- Data nodes -----------------------------------------------------------------------------------------------

TQBNestedListJoinTypeDataNode::TQBNestedListJoinTypeDataNode(quint8 AJoinType)
    : FJoinType(AJoinType), FJoinTypeName(ObtainJoinTypeName(AJoinType)),
      FJoinTypeDescription(ObtainJoinTypeDescription(AJoinType))
{
}

// The custom node keeps no type of its own; its class alone marks it, and ObtainJoinType turns
// that into JoinTypeUNDEF.
TQBNestedListCustomJoinTypeDataNode::TQBNestedListCustomJoinTypeDataNode()
    : FJoinTypeName(ObtainJoinTypeName(JoinTypeUNDEF))
{
}

// ---- Join-type row --------------------------------------------------------------------------------------------

TQBNestedListJoinTypeRow::TQBNestedListJoinTypeRow(QWidget *AOwner) : TNestedListRow(AOwner)
{
    FJoinTypeImage = rowLabel(this);
    FJoinTypeTitleLabel = rowLabel(this);
    FJoinTypeTitleLabel->setObjectName(QStringLiteral("JoinTypeTitleLabel"));
    QFont bold = FJoinTypeTitleLabel->font();
    bold.setBold(true);
    FJoinTypeTitleLabel->setFont(bold);
    FJoinTypeDescriptionLabel = rowLabel(this);
    FJoinTypeDescriptionLabel->setWordWrap(true);
    FJoinTypeDescriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FDummyTopPanel = separator(this);
    resize(width(), scaled(this, RowHeight));
}

void TQBNestedListJoinTypeRow::UpdateUIControls()
{
    auto *node = dynamic_cast<TQBNestedListJoinTypeDataNode *>(DataNode());
    if (!node)
        return;
    // This method is also called from resizeEvent. That does not go on forever, since a resize to
    // the size the row already has sends no new event.
    resize(width(), scaled(this, RowHeight));
    loadPicture(this, FJoinTypeImage, node->JoinType());
    FJoinTypeImage->adjustSize();
    // Without a picture the width counts as 0 and the text moves left. With a picture 64 wide at
    // 96 dpi the text starts at 20 + 64 + 16 = 100, and in a row of 400 it is 292 wide.
    const int pictureWidth = FJoinTypeImage->pixmap().isNull() ? 0 : FJoinTypeImage->width();
    FJoinTypeImage->setGeometry(scaled(this, 20), scaled(this, 8), pictureWidth, height());
    FJoinTypeImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int left = scaled(this, 20) + pictureWidth + scaled(this, 16);
    const int textWidth = std::max(0, width() - left - scaled(this, 8));
    FJoinTypeTitleLabel->setText(node->JoinTypeName());
    const int titleHeight = FJoinTypeTitleLabel->sizeHint().height();
    FJoinTypeTitleLabel->setGeometry(left, scaled(this, 8), textWidth, titleHeight);
    FJoinTypeDescriptionLabel->setText(node->JoinTypeDescription());
    // The description gets the height the title leaves: with a title 16 high at 96 dpi it starts
    // at 28 and is 92 - 28 - 8 = 56 high.
    const int top = scaled(this, 8) + titleHeight + scaled(this, 4);
    FJoinTypeDescriptionLabel->setGeometry(left, top, textWidth, std::max(0, height() - top - scaled(this, 8)));
    placeSeparator(this, FDummyTopPanel);
}

void TQBNestedListJoinTypeRow::mouseReleaseEvent(QMouseEvent *event)
{
    TNestedListRow::mouseReleaseEvent(event);
    auto *list = dynamic_cast<TQBJoinTypeNestedList *>(NestedList());
    // A press that is dragged off the row and released outside does not count as a click, nor does
    // another button.
    if (list && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && list->OnClick)
        list->OnClick(this);
}

void TQBNestedListJoinTypeRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click as press, release, double click, release, so OnClick runs for both
    // releases in addition to OnDblClick.
    TNestedListRow::mouseDoubleClickEvent(event);
    auto *list = dynamic_cast<TQBJoinTypeNestedList *>(NestedList());
    if (list && list->OnDblClick)
        list->OnDblClick(this);
}

void TQBNestedListJoinTypeRow::resizeEvent(QResizeEvent *event)
{
    TNestedListRow::resizeEvent(event);
    UpdateUIControls();
}

// ---- Custom row -----------------------------------------------------------------------------------------------

TQBNestedListCustomJoinTypeRow::TQBNestedListCustomJoinTypeRow(QWidget *AOwner) : TNestedListRow(AOwner)
{
    FJoinTypeImage = rowLabel(this);
    FJoinTypeLabel = rowLabel(this);
    FCustomJoinStringEdit = new QLineEdit(this);
    FCustomJoinStringEdit->setObjectName(QStringLiteral("CustomJoinStringEdit"));
    FCustomJoinStringEdit->installEventFilter(this);
    // textEdited reports typing only, not setText, so filling the edit from the node in
    // UpdateUIControls does not write back to it.
    QObject::connect(FCustomJoinStringEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (auto *node = dynamic_cast<TQBNestedListCustomJoinTypeDataNode *>(DataNode()))
            node->SetCustomJoinString(text);
    });
    FDummyTopPanel = separator(this);
    resize(width(), scaled(this, RowHeight));
}

void TQBNestedListCustomJoinTypeRow::UpdateUIControls()
{
    auto *node = dynamic_cast<TQBNestedListCustomJoinTypeDataNode *>(DataNode());
    if (!node)
        return;
    resize(width(), scaled(this, RowHeight));
    loadPicture(this, FJoinTypeImage, JoinTypeUNDEF);
    FJoinTypeImage->adjustSize();
    const int pictureWidth = FJoinTypeImage->pixmap().isNull() ? 0 : FJoinTypeImage->width();
    FJoinTypeImage->setGeometry(scaled(this, 20), 0, pictureWidth, height());
    FJoinTypeImage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FJoinTypeLabel->setText(node->JoinTypeName() + QLatin1Char(':'));
    const int left = scaled(this, 20) + pictureWidth + scaled(this, 16);
    FJoinTypeLabel->setGeometry(left, 0, FJoinTypeLabel->sizeHint().width(), height());
    // setText moves the cursor to the end, so it is called only when the texts differ; otherwise a
    // resize while typing would make the cursor jump.
    if (FCustomJoinStringEdit->text() != node->CustomJoinString())
        FCustomJoinStringEdit->setText(node->CustomJoinString());
    // The edit takes the rest of the row after the label. With no picture and a label 50 wide at
    // 96 dpi it starts at 36 + 50 + 7 = 93, and in a row of 400 it is 400 - 93 - 11 = 296 wide.
    const int editLeft = left + FJoinTypeLabel->width() + scaled(this, 7);
    const int editHeight = FCustomJoinStringEdit->sizeHint().height();
    FCustomJoinStringEdit->setGeometry(editLeft, (height() - editHeight) / 2,
                                       std::max(0, width() - editLeft - scaled(this, 11)), editHeight);
    placeSeparator(this, FDummyTopPanel);
}

bool TQBNestedListCustomJoinTypeRow::eventFilter(QObject *watched, QEvent *event)
{
    // A press in the edit selects the row first, then the edit takes the focus.
    if (watched == FCustomJoinStringEdit && event->type() == QEvent::MouseButtonPress) {
        // The edit receives the mouse press itself, so without this a click into the text would
        // leave the row unselected.
        NotifyNestedListRowMouseDown(static_cast<QMouseEvent *>(event), false);
        FCustomJoinStringEdit->setFocus();
    }
    return TNestedListRow::eventFilter(watched, event);
}

void TQBNestedListCustomJoinTypeRow::resizeEvent(QResizeEvent *event)
{
    TNestedListRow::resizeEvent(event);
    UpdateUIControls();
}

// ---- List -----------------------------------------------------------------------------------------------------

TQBJoinTypeNestedList::TQBJoinTypeNestedList(QWidget *AOwner) : TNestedList(AOwner)
{
    // ObtainJoinType looks at the first selected index only, which relies on there being no more
    // than one.
    SetAllowMultiSelect(false);
}

TNestedListDataNode *TQBJoinTypeNestedList::CreateRootNode() { return new TNestedListDataNode; }

// The order here is the order of the rows. The database type and the comma setting have to be set
// before PrepareShow, which reads this list once to build the nodes.
QList<quint8> TQBJoinTypeNestedList::OfferedJoinTypes() const
{
    QList<quint8> types{JoinTypeINNER_JOIN, JoinTypeLEFT_JOIN, JoinTypeRIGHT_JOIN, JoinTypeCROSS_JOIN};
    // MySQL and MariaDB have no FULL OUTER JOIN.
    if (FDatabaseType != 1 && FDatabaseType != 6)
        types << JoinTypeFULL_OUTER_JOIN;
    if (FSupportJoinTypeComma)
        types << JoinTypeCOMMA_SEPERATED;
    // Added last for every database: PrepareShow turns this entry into the custom row.
    types << JoinTypeUNDEF;
    return types;
}

void TQBJoinTypeNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    TNestedListRow *row = nullptr;
    if (dynamic_cast<TQBNestedListJoinTypeDataNode *>(DataNode))
        row = new TQBNestedListJoinTypeRow(this);
    else if (dynamic_cast<TQBNestedListCustomJoinTypeDataNode *>(DataNode))
        row = new TQBNestedListCustomJoinTypeRow(this);
    // A node of another class, such as the root, gets no row.
    if (!row)
        return;
    row->SetNestedList(this);
    row->SetDataNode(DataNode);
    FDisplayRows.append(row);
}

void TQBJoinTypeNestedList::PrepareShow(quint8 JoinType, const QString &CustomJoinString)
{
    RootNode()->RemoveAllChildNodes(true);
    for (quint8 type : OfferedJoinTypes()) {
        if (type == JoinTypeUNDEF)
            RootNode()->AddChildNode(new TQBNestedListCustomJoinTypeDataNode);
        else
            RootNode()->AddChildNode(new TQBNestedListJoinTypeDataNode(type));
    }
    // The selection is kept as row indexes, so the old ones are dropped before new rows take their
    // places.
    SelectRows({});
    DrawFromDataNode(nullptr);
    // A default that is not offered selects nothing: a full outer join on MySQL, or the comma join
    // where it is not supported, finds no row.
    for (TNestedListRow *row : DisplayRows()) {
        if (auto *node = dynamic_cast<TQBNestedListJoinTypeDataNode *>(row->DataNode());
            node && node->JoinType() == JoinType) {
            SelectRow(row);
            break;
        }
        if (auto *custom = dynamic_cast<TQBNestedListCustomJoinTypeDataNode *>(row->DataNode());
            custom && JoinType == JoinTypeUNDEF) {
            custom->SetCustomJoinString(CustomJoinString);
            // The row was drawn while its node had no text yet, so it has to be refreshed to show
            // the keyword.
            row->UpdateUIControls();
            SelectRow(row);
            break;
        }
    }
}

quint8 TQBJoinTypeNestedList::ObtainJoinType() const
{
    if (SelectedRowIndexes().isEmpty())
        return JoinTypeUNDEF;
    // value() gives null for an index beyond the rows, which ends as JoinTypeUNDEF like the custom
    // row does.
    TNestedListRow *row = DisplayRows().value(SelectedRowIndexes().first());
    auto *node = row ? dynamic_cast<TQBNestedListJoinTypeDataNode *>(row->DataNode()) : nullptr;
    return node ? node->JoinType() : quint8(JoinTypeUNDEF);
}

QString TQBJoinTypeNestedList::ObtainCustomJoinString() const
{
    // Returns the typed text even when another row is selected, so it means something only
    // together with a join type of JoinTypeUNDEF.
    for (TNestedListRow *row : DisplayRows())
        if (auto *custom = dynamic_cast<TQBNestedListCustomJoinTypeDataNode *>(row->DataNode()))
            return custom->CustomJoinString();
    return {};
}

// ---- Frame ----------------------------------------------------------------------------------------------------

TQBJoinTypeListFrame::TQBJoinTypeListFrame(QWidget *AOwner) : TQBPopupFrame(AOwner)
{
    FJoinTypeList = new TQBJoinTypeNestedList(this);
    FJoinTypeList->setObjectName(QStringLiteral("JoinTypeList"));
    FJoinTypeList->SetParentFrame(this);
    FJoinTypeList->OnClick = [this](QObject *sender) { HandleClick(sender); };
    resize(400, 400);
}

bool TQBJoinTypeListFrame::ListActive() const
{
    const QWidget *focus = focusWidget();
    // The custom row's edit is a descendant of the list, so the list counts as active while a
    // keyword is typed.
    return focus && (focus == FJoinTypeList || FJoinTypeList->isAncestorOf(focus));
}

void TQBJoinTypeListFrame::PrepareShow() { FJoinTypeList->PrepareShow(FDefaultJoinType, FDefaultCustomJoinString); }

void TQBJoinTypeListFrame::HandleShow(QObject *) { FJoinTypeList->FocusNestedList(); }

bool TQBJoinTypeListFrame::HandleKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    // The key goes on, so that Ctrl+Enter still confirms the popup.
    // The popup hands on Qt key codes; the list takes virtual-key codes.
    quint16 key = VirtualKeyOfQtKey(Key);
    // Only Shift and Ctrl are translated; other modifiers do not reach the list.
    TShiftState shift = 0;
    if (Shift & Qt::ShiftModifier)
        shift |= ssShift;
    if (Shift & Qt::ControlModifier)
        shift |= ssCtrl;
    // The list works on the local key, so the caller's Key stays as it was.
    FJoinTypeList->HandleKeyDown(Sender, key, shift);
    return false;
}

bool TQBJoinTypeListFrame::CheckInput(QString &Error) const
{
    // Only a selected custom row has a keyword to check. The selection count comes first because
    // ObtainJoinType gives JoinTypeUNDEF for an empty selection too.
    if (FJoinTypeList->SelectionCount() == 0 || ObtainJoinType() != JoinTypeUNDEF)
        return true;
    return CheckCustomJoinKeyword(FJoinTypeList->DatabaseType(), ObtainCustomJoinString(), Error);
}

void TQBJoinTypeListFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    FJoinTypeList->setGeometry(rect());
}

bool CheckCustomJoinKeyword(qint32 DatabaseType, const QString &Text, QString &Error)
{
    // An empty keyword leaves the join without a type, which the list marks.
    if (Text.trimmed().isEmpty())
        return true;
    const std::string text = Text.toStdString();
    // FULL is searched for in the normalized keyword, not in the text as typed.
    const std::string words = zabi::normalizedJoinKeyword(text);
    bool known = zabi::isKnownJoinKeyword(text);
    // MySQL and MariaDB have no FULL joins.
    if (known && (DatabaseType == 1 || DatabaseType == 6) && words.find("FULL") != std::string::npos)
        known = false;
    if (known)
        return true;
    // Error is written only on refusal; when the keyword is accepted it keeps whatever the caller
    // had in it.
    Error = Localization::rsQBNotAJoinKeyword.arg(Text.trimmed());
    return false;
}
