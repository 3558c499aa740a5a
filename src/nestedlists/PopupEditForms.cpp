/*
 * Builds popup editors on one common form that creates every editor hidden and disabled, above a
 * panel with the buttons. Each kind of popup shows the editor it needs and sets FOKClick, which
 * the OK button runs. Key presses in the editors pass through an event filter to FormKeyDown
 * before the editor sees them. The tree popup ties each node to an object by its address, and
 * filtering, painting, sizing and selection all read the object back from there. The index-field
 * grid works on an in-memory data set, in which moving a field swaps the values of two records.
 */
#include "PopupEditForms.h"

#include "ClientDataSet.h"
#include "FilterCriteriaBox.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "ZelmoraGrid.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QBuffer>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data role that holds the node object's address. AddNode writes it; NodeObject and the
// delegate read it.
constexpr int NodeObjectRole = Qt::UserRole + 1;
// Unscaled row height, shared by the delegate's sizeHint and FitSizeToItems so that the popup's
// height fits the rows drawn.
constexpr int NodeHeight = 20;
constexpr int TitleExtra = 6;
constexpr TColor TitleColor = 0xB3B3B3;

// The margin around one of the popup's small editors. Most popups hide most
// of their editors; a hidden editor's holder takes no room, so that what
// shows starts right at the popup's top, under the control that opened it.
class TEditorHolder : public QHBoxLayout
{
public:
    // A box layout counts as empty when all its widgets are hidden. Without this test the margins
    // set in AddEditor would still take up room.
    QSize sizeHint() const override { return isEmpty() ? QSize(0, 0) : QHBoxLayout::sizeHint(); }
    QSize minimumSize() const override { return isEmpty() ? QSize(0, 0) : QHBoxLayout::minimumSize(); }
};

QColor colorOf(TColor AColor) { return ColorToQColor(AColor); }

void fillPanel(QWidget *APanel, TColor AColor)
{
    // A plain child widget doesn't paint its palette's background unless this is on.
    APanel->setAutoFillBackground(true);
    SetControlColor(APanel, AColor);
}

// The shadow shade of a colour: its lightness lowered by a quarter.
TColor shadowOf(TColor AColor)
{
    // A factor of 133 divides the brightness by 1.33, so a grey of 240 becomes about 180.
    return QColorToColor(ColorToQColor(AColor).darker(133));
}

// Gives null for a null pointer and for a node object of another class, so callers need a single
// test for both.
const TPopupEditVTItemNodeObject *asPopupItem(const TVTItemNodeObject *AObject)
{
    return dynamic_cast<const TPopupEditVTItemNodeObject *>(AObject);
}

// The silent abort of an insert into the index-field grid while inserting
// is switched off; it names why, but shows nothing.
class EInsertDisabled : public EAbort
{
public:
    const char *what() const noexcept override { return "FDisableInsert = true"; }
};

// The picture as a bitmap file in the stream.
void writeBitmap(const QImage &AImage, TMemoryStream &AStream)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file suffix to derive it from.
    AImage.save(&buffer, "BMP");
    // Emptied first, so that a shorter picture leaves no tail of a longer one behind it.
    AStream.Clear();
    AStream.Write(bytes.constData(), bytes.size());
    // Rewound so that the next reader starts at the first byte.
    AStream.Seek(0, soBeginning);
}

// The three values of an index-field record; an invalid variant is NULL.
struct TIndexFieldValues {
    QVariant Name;
    QVariant Selected;
    QVariant SubPart;
};

// NULL is kept apart from an empty value: an empty name gives a valid variant, and a NULL name an
// invalid one.
TIndexFieldValues readIndexFieldValues(TField *AName, TField *ASelected, TField *ASubPart)
{
    TIndexFieldValues values;
    if (!AName->IsNull())
        values.Name = AName->AsString();
    if (!ASelected->IsNull())
        values.Selected = ASelected->AsBoolean();
    if (!ASubPart->IsNull())
        values.SubPart = ASubPart->AsInteger();
    return values;
}

// The counterpart of readIndexFieldValues. The record must be in edit mode and the name field
// writable before the call.
void writeIndexFieldValues(const TIndexFieldValues &AValues, TField *AName, TField *ASelected, TField *ASubPart)
{
    if (AValues.Name.isValid())
        AName->SetAsString(AValues.Name.toString());
    else
        AName->Clear();
    if (AValues.Selected.isValid())
        ASelected->SetAsBoolean(AValues.Selected.toBool());
    else
        ASelected->Clear();
    if (AValues.SubPart.isValid())
        ASubPart->SetAsInteger(AValues.SubPart.toInt());
    else
        ASubPart->Clear();
}

} // namespace

// ---- TPopupEditForm

TPopupEditForm::TPopupEditForm(QWidget *AOwner) : TPopupForm(AOwner)
{
    // A popup opened from a criteria box takes over its font; for other owners, or none, the cast
    // gives null and the font stays.
    if (auto *box = dynamic_cast<TCustomBox *>(AOwner))
        setFont(box->font());
    resize(300, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FEditorArea = new QWidget(this);
    auto *area = new QVBoxLayout(FEditorArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    layout->addWidget(FEditorArea, 1);

    lbFields = new QListWidget(this);
    lbFields->setFrameShape(QFrame::NoFrame);
    meValue = new TMemo(this);
    meValue->setFrameShape(QFrame::NoFrame);
    edValue = new TEdit(this);
    edValue->setText(QStringLiteral("edValue"));
    mcValue = new QCalendarWidget(this);
    tpValue = new QTimeEdit(this);
    // All editors start hidden and disabled, and a descendant turns on the one it uses. The event
    // filter goes on here for all of them, so Enter and Escape work wherever the focus is.
    for (QWidget *editor : {static_cast<QWidget *>(lbFields), static_cast<QWidget *>(meValue),
                            static_cast<QWidget *>(edValue), static_cast<QWidget *>(mcValue),
                            static_cast<QWidget *>(tpValue)}) {
        editor->setEnabled(false);
        editor->hide();
        editor->installEventFilter(this);
    }
    // The order of these calls is the order from top to bottom in the editor area.
    AddEditor(lbFields, true);
    AddEditor(meValue, true);
    AddEditor(edValue, false);
    AddEditor(mcValue, false);
    AddEditor(tpValue, false);
    connect(lbFields, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item && lbFields->currentItem())
            ClickOK();
    });

    PanelBottom = new QWidget(this);
    // The height is the sum of its parts: 1 for the separator, 7 and 8 for the margins, 25 for the
    // buttons.
    PanelBottom->setFixedHeight(41);
    auto *bottom = new QVBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    PanelSeparator = new QWidget(PanelBottom);
    PanelSeparator->setFixedHeight(1);
    fillPanel(PanelSeparator, shadowOf(clBtnFace));
    bottom->addWidget(PanelSeparator);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(3, 7, 6, 8);
    PanelButton2 = new QWidget(PanelBottom);
    auto *moveRow = new QHBoxLayout(PanelButton2);
    moveRow->setContentsMargins(0, 0, 0, 0);
    moveRow->setSpacing(0);
    btUp = new QToolButton(PanelButton2);
    btDown = new QToolButton(PanelButton2);
    for (QToolButton *button : {btUp, btDown}) {
        button->setAutoRaise(true);
        button->setFixedSize(25, 25);
        button->setEnabled(false);
        moveRow->addWidget(button);
    }
    PanelButton2->hide();
    buttons->addWidget(PanelButton2);
    buttons->addStretch(1);
    PanelButton = new QWidget(PanelBottom);
    auto *buttonRow = new QHBoxLayout(PanelButton);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    btOK = new TButton(PanelButton);
    btOK->setText(Localization::rsPopupOK);
    btOK->setFixedSize(75, 25);
    // In a dialog an auto-default button would take Enter for itself; this leaves the decision to
    // FormKeyDown.
    btOK->setAutoDefault(false);
    btCancel = new TButton(PanelButton);
    btCancel->setText(Localization::rsPopupCancel);
    btCancel->setFixedSize(75, 25);
    btCancel->setAutoDefault(false);
    buttonRow->addWidget(btOK);
    buttonRow->addWidget(btCancel);
    buttons->addWidget(PanelButton);
    bottom->addLayout(buttons);
    layout->addWidget(PanelBottom);

    connect(btOK, &QPushButton::clicked, this, [this] { ClickOK(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(btUp, &QToolButton::clicked, this, [this] { MoveIndexField(-1); });
    connect(btDown, &QToolButton::clicked, this, [this] { MoveIndexField(1); });
    fillPanel(this, clWindow);
    // Comes last because it loads pictures into btUp and btDown and adds the grid to the editor
    // area.
    CreateIndexFieldEditor();
}

// Members are destroyed before the base class deletes the child widgets, so without this step the
// grid would outlive the data set it shows.
TPopupEditForm::~TPopupEditForm()
{
    // The grid lets go of the data set before the data set goes.
    if (ngValue)
        ngValue->SetDataSet(nullptr);
}

void TPopupEditForm::CreateIndexFieldEditor()
{
    const bool dark = IsDarkThemeActive();
    LoadImageFromResourceName(this, btUp, ObtainThemedResourceName(QStringLiteral("BB2_UP"), dark), false, true);
    LoadImageFromResourceName(this, btDown, ObtainThemedResourceName(QStringLiteral("BB2_DOWN"), dark), false, true);

    QImage unchecked;
    QImage checked;
    LoadImageFromResourceName(this, &unchecked, QStringLiteral("BTN_UNCHECK"), false, false);
    LoadImageFromResourceName(this, &checked, QStringLiteral("BTN_CHECK"), false, false);
    writeBitmap(checked, FCheckedBitmapStream);
    writeBitmap(unchecked, FUncheckedBitmapStream);
    FDisableInsert = false;

    mdIndexFields = std::make_unique<TClientDataSet>();
    // The order of the definitions matches the column numbers that FormResize uses: Selected 0,
    // Name 1, SubPart 2.
    mdIndexFields->FieldDefs().Add(QStringLiteral("Selected"), ftBoolean);
    mdIndexFields->FieldDefs().Add(QStringLiteral("Name"), ftWideString, 8192);
    mdIndexFields->FieldDefs().Add(QStringLiteral("SubPart"), ftInteger);
    // Throwing from this event stops the insert. The flag is read at each insert, so it can be
    // switched while the data set is open.
    mdIndexFields->BeforeInsert = [this](TDataSet *) {
        if (FDisableInsert)
            throw EInsertDisabled();
    };
    mdIndexFields->CreateDataSet();
    // Names are shown, not typed; MoveIndexField opens the field for its
    // own writes only.
    mdIndexFields->FieldByName(QStringLiteral("Name"))->ReadOnly = true;

    ngValue = new TZelmoraGrid(this);
    ngValue->setFrameShape(QFrame::NoFrame);
    ngValue->ShowNull = false;
    ngValue->ShowImage = true;
    ngValue->SetColor(clWhite);
    ngValue->Color1 = clWhite;
    ngValue->Color2 = clWhite;
    ngValue->Color3 = clWhite;
    ngValue->SetDataSet(mdIndexFields.get());
    // Widths are set by grid column, which counts the indicator: with an offset of 1, Selected is
    // grid column 1 and Name is 2.
    const int offset = ngValue->IndicatorOffset();
    ngValue->SetColWidths(offset + 0, 32);
    ngValue->SetColWidths(offset + 1, 128);
    ngValue->setEnabled(false);
    ngValue->hide();
    ngValue->installEventFilter(this);
    AddEditor(ngValue, true);
}

// Moves the current index field by swapping its values with those of the record Delta away. From
// A, B, C with the cursor on B, a Delta of 1 writes B over C, goes back, writes C over B and steps
// forward again. The result is A, C, B, with the cursor still on B.
void TPopupEditForm::MoveIndexField(int Delta)
{
    TDataSet *data = mdIndexFields.get();
    if (!data || !data->Active() || data->IsEmpty())
        return;
    TField *name = data->FieldByName(QStringLiteral("Name"));
    TField *selected = data->FieldByName(QStringLiteral("Selected"));
    TField *subPart = data->FieldByName(QStringLiteral("SubPart"));
    // The destructor locks the name field again on every way out, including an exception between
    // the two writes.
    struct TReadOnlyAgain {
        TField *Field;
        ~TReadOnlyAgain() { Field->ReadOnly = true; }
    } readOnlyAgain{name};

    const TIndexFieldValues first = readIndexFieldValues(name, selected, subPart);
    // A shorter move means there is no neighbour on that side. Nothing has been written by then,
    // so the order stays as it was.
    if (data->MoveBy(Delta) != Delta)
        return;
    const TIndexFieldValues neighbour = readIndexFieldValues(name, selected, subPart);
    name->ReadOnly = false;
    data->Edit();
    writeIndexFieldValues(first, name, selected, subPart);
    data->MoveBy(-Delta);
    data->Edit();
    writeIndexFieldValues(neighbour, name, selected, subPart);
    data->MoveBy(Delta);
}

void TPopupEditForm::FormResize()
{
    // A resize can come before the grid exists or has its three columns.
    if (!ngValue || ngValue->ColumnCount() < 3)
        return;
    const int offset = ngValue->IndicatorOffset();
    const int least = GetScaledValue(20);
    auto widenNarrowColumns = [&] {
        for (int i = 0; i < ngValue->ColumnCount(); ++i) {
            if (ngValue->Column(i)->Width < least)
                ngValue->SetColWidths(offset + i, least);
        }
    };
    // Runs before the name width is worked out, so the widths subtracted below are already at
    // their minimum.
    widenNarrowColumns();
    TColumn *selectedColumn = ngValue->Column(0);
    TColumn *nameColumn = ngValue->Column(1);
    TColumn *subPartColumn = ngValue->Column(2);
    if (nameColumn->Visible) {
        // The name column gets what is left. Unscaled, a popup 300 wide with a Selected column of
        // 32 and a SubPart column of 40 leaves 300 - 60 - 32 - 40 = 168.
        int width = this->width() - GetScaledValue(60);
        if (selectedColumn->Visible)
            width -= selectedColumn->Width;
        if (subPartColumn->Visible)
            width -= subPartColumn->Width;
        ngValue->SetColWidths(offset + 1, width);
    }
    // Runs again because the remainder can be tiny or negative: a popup 100 wide would give the
    // name column -32, which is raised to 20.
    widenNarrowColumns();
}

void TPopupEditForm::resizeEvent(QResizeEvent *AEvent)
{
    TPopupForm::resizeEvent(AEvent);
    FormResize();
}

void TPopupEditForm::AddEditor(QWidget *AEditor, bool Fill)
{
    // The cast relies on the constructor having given FEditorArea a vertical box layout.
    auto *area = static_cast<QVBoxLayout *>(FEditorArea->layout());
    // A filling editor shares the spare height and touches the edges. The others keep their own
    // height and get a margin of 8 on all sides but the bottom.
    if (Fill) {
        area->addWidget(AEditor, 1);
        return;
    }
    auto *holder = new TEditorHolder;
    holder->setContentsMargins(8, 8, 8, 0);
    holder->addWidget(AEditor);
    area->addLayout(holder);
}

void TPopupEditForm::ApplyTheme()
{
    TPopupForm::ApplyTheme();
    // In the light theme the colours set in the constructor stay.
    if (!IsDarkThemeActive())
        return;
    fillPanel(this, 0x282828);
    fillPanel(PanelSeparator, 0x505050);
    fillPanel(PanelBottom, 0x404040);
    fillPanel(PanelButton, 0x404040);
    fillPanel(PanelButton2, 0x404040);
}

// FOKClick is looked up at the click, so descendants can set it after the button was connected.
// Closing the popup is the handler's task; without a handler OK does nothing.
void TPopupEditForm::ClickOK()
{
    if (FOKClick)
        FOKClick();
}

void TPopupEditForm::FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool &Handled)
{
    // Enter with Ctrl is left unhandled and reaches the editor; Enter with Shift counts as plain
    // Enter. Handled is only ever set to true, so the caller must start it at false.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !(Shift & Qt::ControlModifier)) {
        Handled = true;
        // Going through the button means that a disabled OK also blocks Enter.
        btOK->click();
    } else if (Key == Qt::Key_Escape) {
        Handled = true;
        close();
    }
}

void TPopupEditForm::keyPressEvent(QKeyEvent *AEvent)
{
    bool handled = false;
    FormKeyDown(AEvent->key(), AEvent->modifiers(), handled);
    if (!handled)
        TPopupForm::keyPressEvent(AEvent);
}

// Returning true keeps the key from the watched editor; a key that isn't handled goes on to it as
// usual.
bool TPopupEditForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Keys pass the popup first, whichever of its controls has the focus.
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        bool handled = false;
        FormKeyDown(key->key(), key->modifiers(), handled);
        if (handled)
            return true;
    }
    return TPopupForm::eventFilter(AWatched, AEvent);
}

// ---- TPopupEditCanResizeForm

TPopupEditCanResizeForm::TPopupEditCanResizeForm(QWidget *AOwner) : TPopupEditForm(AOwner) { FResizable = true; }

// ---- TEditForm

TEditForm::TEditForm(QWidget *AOwner) : TPopupEditCanResizeForm(AOwner)
{
    edValue->setEnabled(true);
    edValue->show();
    // The popup closes whether or not an event is set, and the receiver gets a null sender with
    // the text.
    FOKClick = [this] {
        if (FEditStringEvent)
            FEditStringEvent(nullptr, edValue->text());
        close();
    };
    // Adding the edit to the layout made FEditorArea its parent, so this is the editor area's
    // layout. The stretch takes the spare height and keeps the edit at the top.
    static_cast<QVBoxLayout *>(edValue->parentWidget()->layout())->addStretch(1);
    resize(width(), 100);
}

void TEditForm::SetShouldShowTextHint(bool AValue)
{
    // Qt keeps the placeholder visible in an empty focused edit already.
    FShouldShowTextHint = AValue;
}

// ---- TReadOnlyMemoForm

TReadOnlyMemoForm::TReadOnlyMemoForm(QWidget *AOwner) : TPopupEditCanResizeForm(AOwner)
{
    // Read-only but enabled, so the text can still be selected and scrolled.
    meValue->setReadOnly(true);
    meValue->setEnabled(true);
    meValue->show();
    // One OK button, where Cancel would stand.
    btCancel->hide();
    // Nothing is handed back; OK here is just another way to close.
    FOKClick = [this] { close(); };
    resize(300, 300);
}

void TReadOnlyMemoForm::FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool &Handled)
{
    Q_UNUSED(Shift);
    // Escape is the one key taken here. Enter leaves Handled as it was, so it doesn't press OK.
    if (Key == Qt::Key_Escape) {
        Handled = true;
        close();
    }
}

// ---- TVirtualTreeForm

TVirtualTreeForm::TVirtualTreeForm(QWidget *AOwner) : TPopupEditCanResizeForm(AOwner)
{
    FilterEdit = new TEdit(this);
    FilterEdit->setPlaceholderText(Localization::rsPopupSearch);
    FilterEdit->setClearButtonEnabled(true);
    FilterEdit->installEventFilter(this);
    vtValue = new QTreeWidget(this);
    vtValue->setHeaderHidden(true);
    // Without indentation or branch marks, child nodes line up with their parents and the tree
    // looks like a flat list.
    vtValue->setIndentation(0);
    vtValue->setRootIsDecorated(false);
    vtValue->setFrameShape(QFrame::NoFrame);
    vtValue->setSelectionMode(QAbstractItemView::SingleSelection);
    vtValue->setItemDelegate(new TPopupEditTreeDelegate(this));
    vtValue->installEventFilter(this);
    AddEditor(FilterEdit, false);
    AddEditor(vtValue, true);
    connect(FilterEdit, &QLineEdit::textChanged, this, [this](const QString &text) { ApplyTextFilter(text); });
    connect(vtValue, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeItemClicked(item); });
    connect(vtValue, &QTreeWidget::itemSelectionChanged, this, [this] { TreeSelectionChanged(); });
    // OK and a click on a node both end in AcceptSelectedItem.
    FOKClick = [this] { AcceptSelectedItem(); };
    resize(100, 200);
    // A zero size never wins the maximum in FitSizeToItems, so it means that no size is to be
    // restored.
    FFormRestoreSize = QSize(0, 0);
    FShouldRepaintAfterKeyDown = true;
    // The button panel isn't needed, as a click on a node or Enter makes the choice.
    PanelBottom->hide();
}

TVirtualTreeForm::~TVirtualTreeForm()
{
    // The nodes go before the objects they point to.
    vtValue->clear();
}

// A null object is allowed and gives a node with empty text, which can't be accepted. Without a
// parent the node goes to the top level.
QTreeWidgetItem *TVirtualTreeForm::AddNode(TVTItemNodeObject *AObject, QTreeWidgetItem *AParent)
{
    FNodeObjects.emplace_back(AObject);
    auto *item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(vtValue);
    item->setText(0, AObject ? AObject->Name : QString());
    // Stored as the address of the base class, so readers must cast back to TVTItemNodeObject
    // first and find the derived class with dynamic_cast.
    item->setData(0, NodeObjectRole, QVariant::fromValue(quintptr(AObject)));
    if (AObject && AObject->ImageIndex >= 0) {
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, AObject->ImageIndex, false);
        item->setIcon(0, icon);
    }
    return item;
}

// A node without stored data reads as address 0, so it gives null just as a null item does.
TVTItemNodeObject *TVirtualTreeForm::NodeObject(const QTreeWidgetItem *AItem)
{
    return AItem ? reinterpret_cast<TVTItemNodeObject *>(AItem->data(0, NodeObjectRole).value<quintptr>()) : nullptr;
}

// Passing null just clears the selection.
void TVirtualTreeForm::SelectNode(QTreeWidgetItem *AItem)
{
    vtValue->clearSelection();
    if (!AItem)
        return;
    vtValue->setCurrentItem(AItem);
    AItem->setSelected(true);
}

QTreeWidgetItem *TVirtualTreeForm::SelectedNode() const
{
    const QList<QTreeWidgetItem *> selected = vtValue->selectedItems();
    // The tree is in single selection mode, so the first entry is the only one.
    return selected.isEmpty() ? nullptr : selected.first();
}

// Nodes without an object can't be chosen, plain node objects always can, and popup items follow
// their CanSelect flag.
bool TVirtualTreeForm::IsSelectable(const TVTItemNodeObject *AObject)
{
    if (!AObject)
        return false;
    const TPopupEditVTItemNodeObject *item = asPopupItem(AObject);
    return !item || item->CanSelect;
}

void TVirtualTreeForm::TreeSelectionChanged()
{
    // Takes back a selection that the keyboard or SelectNode put on a node with CanSelect off.
    // Deselecting raises the signal again, but that second run finds nothing left to undo. The
    // loop walks a copy of the list, so changing the selection inside it does no harm.
    for (QTreeWidgetItem *item : vtValue->selectedItems()) {
        const TPopupEditVTItemNodeObject *object = asPopupItem(NodeObject(item));
        if (object && !object->CanSelect)
            item->setSelected(false);
    }
}

void TVirtualTreeForm::TreeItemClicked(QTreeWidgetItem *AItem)
{
    // A click on a title or separator with CanSelect off leaves the popup open.
    if (AItem && IsSelectable(NodeObject(AItem)))
        AcceptSelectedItem();
}

void TVirtualTreeForm::AcceptSelectedItem()
{
    TVTItemNodeObject *object = NodeObject(SelectedNode());
    // The event runs before close, while the tree and its object are still there. With nothing
    // selected the popup closes without raising it.
    if (object && IsSelectable(object) && FSelectObjectEvent)
        FSelectObjectEvent(this, object);
    close();
}

void TVirtualTreeForm::ApplyTextFilter(const QString &AText)
{
    // Both sides are put in upper case, so "na" finds "Name". An empty text is contained in every
    // string and brings all nodes back.
    const QString wanted = AText.toUpper();
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        const TPopupEditVTItemNodeObject *object = asPopupItem(NodeObject(item));
        // Titles and separators stay visible whatever is typed.
        const bool fixed = object && (object->ItemType == peitTitle || object->ItemType == peitSeparator);
        item->setHidden(!fixed && !item->text(0).toUpper().contains(wanted));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < vtValue->topLevelItemCount(); ++i)
        walk(vtValue->topLevelItem(i));
}

void TVirtualTreeForm::FitSizeToItems()
{
    int w = GetScaledValue(200);
    int h = 0;
    const QFontMetrics metrics(font());
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        // Nodes without an object add nothing to the size. Nodes hidden by the filter still count.
        if (const TVTItemNodeObject *object = NodeObject(item)) {
            w = std::max(w, metrics.horizontalAdvance(object->Name) + GetScaledValue(32));
            h += GetScaledValue(NodeHeight);
            const TPopupEditVTItemNodeObject *popupItem = asPopupItem(object);
            if (popupItem && popupItem->ItemType == peitTitle)
                h += GetScaledValue(TitleExtra);
        }
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < vtValue->topLevelItemCount(); ++i)
        walk(vtValue->topLevelItem(i));
    w = std::min(w, GetScaledValue(300));
    h += GetScaledValue(41) + GetScaledValue(18);
    // Unscaled, one title and ten fields need 11 * 20 + 6 = 226, plus 41 and 18, which makes 285.
    // Three plain nodes need 119 and are raised to 150, and long lists stop at 300 and scroll.
    h = std::clamp(h, GetScaledValue(150), GetScaledValue(300));
    // A minimum left from an earlier showing would keep the popup from shrinking to fewer items.
    setMinimumSize(0, 0);
    resize(w, h);
    setMinimumSize(size());
    // The restored size can only enlarge: with 250 x 400 remembered and 200 x 285 fitted, the
    // popup opens at 250 x 400.
    resize(std::max(width(), FFormRestoreSize.width()), std::max(height(), FFormRestoreSize.height()));
}

void TVirtualTreeForm::Popup(int PosLeft, int PosTop)
{
    // Measured at each showing, because nodes are added after construction.
    FitSizeToItems();
    TPopupEditCanResizeForm::Popup(PosLeft, PosTop);
}

int TVirtualTreeForm::PopupModal(int PosLeft, int PosTop)
{
    FitSizeToItems();
    return TPopupEditCanResizeForm::PopupModal(PosLeft, PosTop);
}

void TVirtualTreeForm::FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool &Handled)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !(Shift & Qt::ControlModifier)) {
        Handled = true;
        // Enter goes straight to the selected node instead of through btOK, whose panel is hidden
        // here.
        AcceptSelectedItem();
    } else if (Key == Qt::Key_Escape && !FilterEdit->hasFocus()) {
        Handled = true;
        close();
    }
    // Happens once, on the first key that arrives; the flag is not set again in this method.
    if (FShouldRepaintAfterKeyDown) {
        FShouldRepaintAfterKeyDown = false;
        vtValue->viewport()->update();
        FilterEdit->update();
    }
}

void TVirtualTreeForm::showEvent(QShowEvent *AEvent)
{
    TPopupEditCanResizeForm::showEvent(AEvent);
    // The tree gets the focus rather than the search field, so the arrow keys move through the
    // nodes at once.
    if (vtValue->isEnabled())
        vtValue->setFocus();
}

// ---- TPopupEditTreeDelegate

TPopupEditTreeDelegate::TPopupEditTreeDelegate(TVirtualTreeForm *AForm) : QStyledItemDelegate(AForm), FForm(AForm) {}

void TPopupEditTreeDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
                                   const QModelIndex &AIndex) const
{
    const auto *object = dynamic_cast<const TPopupEditVTItemNodeObject *>(reinterpret_cast<TVTItemNodeObject *>(
        AIndex.data(NodeObjectRole).value<quintptr>()));
    // Plain texts and nodes without a popup object get the standard painting, with icon and
    // selection. Titles and separators are drawn by hand below and show no selection.
    if (!object || object->ItemType == peitText) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    APainter->save();
    const QRect rect = AOption.rect;
    if (object->ItemType == peitTitle) {
        QFont bold = AOption.font;
        bold.setBold(true);
        APainter->setFont(bold);
        APainter->setPen(colorOf(TitleColor));
        APainter->drawText(rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                           object->Name);
    } else {
        APainter->setPen(colorOf(clBtnFace));
        // Just below the middle of the row: top 40, height 20 and a scaled step of 1 give y = 51.
        const int y = rect.top() + rect.height() / 2 + FForm->GetScaledValue(1);
        APainter->drawLine(rect.left(), y, rect.right() - rect.left(), y);
    }
    APainter->restore();
}

QSize TPopupEditTreeDelegate::sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
    const auto *object = dynamic_cast<const TPopupEditVTItemNodeObject *>(reinterpret_cast<TVTItemNodeObject *>(
        AIndex.data(NodeObjectRole).value<quintptr>()));
    const int extra = object && object->ItemType == peitTitle ? TitleExtra : 0;
    // Only the height is replaced: 20 for a normal row and 26 for a title, before scaling.
    size.setHeight(FForm->GetScaledValue(NodeHeight + extra));
    return size;
}

// Fills a tree popup with field names, shows it and returns it. Each node's Value is its index in
// names, or FieldListCustomValue for the custom entry, and onSelect can tell the choice by it.
TVirtualTreeForm *PopupFieldNameList(QWidget *owner, const QPoint &at, const QStringList &names, bool allowCustom,
                                     const QString &current, bool selectFirst, const QSize &restoreSize,
                                     TSelectObjectEvent onSelect, TNotifyEvent onClose)
{
    auto *popup = new TVirtualTreeForm(owner);
    auto newItem = [](const QString &name, int value) {
        auto *item = new TPopupEditVTItemNodeObject;
        item->Name = name;
        item->ImageIndex = -1;
        item->Value = value;
        item->ItemType = peitText;
        item->CanSelect = true;
        return item;
    };
    QTreeWidgetItem *selected = nullptr;
    // Painting is held back while the nodes are added, so a long list isn't redrawn for each one.
    popup->vtValue->setUpdatesEnabled(false);
    if (allowCustom)
        popup->AddNode(newItem(QLatin1Char('[') + Localization::rsListCustom + QLatin1Char(']'), FieldListCustomValue));
    for (int i = 0; i < names.size(); ++i) {
        QTreeWidgetItem *node = popup->AddNode(newItem(names[i], i));
        // The comparison is case-sensitive, and since the loop runs on, the last of several equal
        // names gets selected.
        if (names[i] == current)
            selected = node;
    }
    popup->vtValue->setUpdatesEnabled(true);
    // If current isn't in the list, the first node is taken on request, which is the custom entry
    // when that is allowed.
    if (!selected && selectFirst && popup->vtValue->topLevelItemCount() > 0)
        selected = popup->vtValue->topLevelItem(0);
    popup->SelectNode(selected);
    popup->edValue->setText(current);
    // The size and both events must be set before Popup, which fits the size and shows the form.
    popup->SetFormRestoreSize(restoreSize);
    popup->SetSelectObjectEvent(std::move(onSelect));
    popup->SetFormCloseEvent(std::move(onClose));
    popup->Popup(at.x(), at.y());
    return popup;
}
