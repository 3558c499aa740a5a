/*
 * Shows the snippets of one project as a list that can be searched, filtered, dragged from and
 * edited through a menu. A row holds just the snippet's core handle; the wrapper is looked up
 * again whenever the row is painted, measured, filtered or sorted. SetProject starts a fetch on a
 * worker, and ReloadSnippets later brings the rows in line with the project's handle list, sorts
 * them, rebuilds the label choices and passes the keywords to the attached editor. Filters hide
 * rows and never remove them, so the keywords can be built from the full list. PrepareShow fills
 * the two choosers without starting a fetch.
 */
#include "SnippetManagerFrame.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMSnippet.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemoDragData.h"
#include "EESnippetPlaceholders.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "SnippetConnTypes.h"
#include "SnippetDesignForm.h"
#include "SnippetPanelHooks.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraRoutines_Pickers.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Strings.h"
#include "SnippetThreads.h"
#include "libolm.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace libkorInterface;

namespace {

// Item data slot for the core handle, stored as void *. It lies above Qt::UserRole, so it does not
// collide with the roles Qt uses for text, icon and the like.
constexpr int HandleRole = Qt::UserRole + 1;

// One hook is shared by every frame of the program. Being a function-local static, it is built on
// first use and does not depend on the start-up order of other globals.
TSnippetManagerFrame::TDesignFormHook &designFormHook()
{
    static TSnippetManagerFrame::TDesignFormHook hook;
    return hook;
}

// Gives null for a null handle, for one with no wrapper and for an object that is not a snippet,
// so callers must test the result before reading the cached fields.
TCMSnippet *snippetWrapper(void *handle)
{
    return handle ? dynamic_cast<TCMSnippet *>(ObtainCMBaseByHandle(handle, false, CMClassOf<TCMSnippet>()))
                  : nullptr;
}

// The pictures of the 32x32 collection by name, made once: rows repaint
// often.
QIcon collectionIcon(const QString &name)
{
    // The icon first made for a name is returned from then on; nothing empties this table while
    // the program runs.
    static QHash<QString, QIcon> icons;
    auto found = icons.find(name);
    if (found == icons.end())
        found = icons.insert(name, CollectionIcon(ImageCollection32x32(), ImageCollection32x32()->IndexOf(name)));
    return *found;
}

constexpr int IconSize = 32;
// Left edge of the texts: 8 + 32 + 8 = 48 pixels into the row. Both paint and sizeHint use it, so
// that the remarks wrap at the same width when measured and when drawn.
constexpr int TextLeft = 8 + IconSize + 8;

// The type's picture (with the cloud status mark over it) at the left; the
// name (semibold) with the label after it in small grey type, the remarks
// word-wrapped below.
class TSnippetRowDelegate : public QStyledItemDelegate
{
public:
    explicit TSnippetRowDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        // With its text emptied, the style draws just the row's background, selection and focus;
        // the name, label and remarks are painted on top afterwards. Left in, the text would show
        // twice.
        base.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter);
        TCMSnippet *snippet = snippetWrapper(index.data(HandleRole).value<void *>());
        if (!snippet)
            return;
        // The theme is judged from the list's background: lightness runs from 0 to 255, so a value
        // below 128 counts as dark and gets light text.
        const bool dark = option.palette.color(QPalette::Base).lightness() < 128;
        // On the selection's fill the texts take the fill's own text colour,
        // so that the grey label and remarks stay readable.
        const bool selected = option.state & QStyle::State_Selected;
        const QColor highlighted = option.palette.color(QPalette::HighlightedText);
        const QColor nameColor =
            selected ? highlighted : (dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x20, 0x20, 0x20));
        const QColor infoColor =
            selected ? highlighted : (dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x77, 0x77, 0x77));
        const QRect iconRect(option.rect.left() + 8, option.rect.top() + 8, IconSize, IconSize);
        collectionIcon(SnippetPictureName(snippet->FSnippetConnType_Cache, snippet->FSnippetIsPreset_Cache))
            .paint(painter, iconRect);
        const QString overlay = SnippetCloudOverlayName(snippet->FIsCloudObject_Cache, snippet->FSnippetIsPreset_Cache,
                                                        snippet->FCloudSyncStatus_Cache);
        // Painted after the type's picture and into the same rectangle, so the mark lies over it.
        // An empty name means there is no mark to draw.
        if (!overlay.isEmpty())
            collectionIcon(overlay).paint(painter, iconRect);
        const QRect cell = option.rect.adjusted(TextLeft, 4, -8, -4);
        QFont nameFont = option.font;
        nameFont.setWeight(QFont::DemiBold);
        QFont smallFont = option.font;
        smallFont.setPointSizeF(option.font.pointSizeF() * 0.85);
        // Height of the line that holds the name and label. With a name font 16 pixels high the
        // band is 20; the cell starts 4 below the row's top, so the remarks begin at 4 + 20 + 4 =
        // 28. Both texts are aligned to the bottom of the band, which keeps the smaller label
        // level with the name.
        const int band = QFontMetrics(nameFont).height() + 4;
        painter->save();
        painter->setFont(nameFont);
        painter->setPen(nameColor);
        const QString name = snippet->FName_Cache;
        painter->drawText(QRect(cell.left(), cell.top(), cell.width(), band), Qt::AlignLeft | Qt::AlignBottom, name);
        const int nameWidth = QFontMetrics(nameFont).horizontalAdvance(name);
        painter->setFont(smallFont);
        painter->setPen(infoColor);
        painter->drawText(QRect(cell.left() + nameWidth + 4, cell.top(), cell.width() - nameWidth - 4, band),
                          Qt::AlignLeft | Qt::AlignBottom, SnippetLabelShown(snippet->FSnippetLabel_Cache));
        painter->drawText(QRect(cell.left(), cell.top() + band + 4, cell.width(), cell.height() - band - 4),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, snippet->FComment_Cache);
        painter->restore();
    }

    // Must repeat the fonts and distances of paint, or remarks are cut off. With a band of 20 and
    // remarks 30 pixels high the row needs 4 + 20 + 4 + 30 + 8 = 66; a snippet without remarks
    // gets the minimum of 48, which is the picture with its margins.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int minimum = 8 + IconSize + 8;
        TCMSnippet *snippet = snippetWrapper(index.data(HandleRole).value<void *>());
        if (!snippet || snippet->FComment_Cache.isEmpty())
            return {option.rect.width(), minimum};
        QFont nameFont = option.font;
        nameFont.setWeight(QFont::DemiBold);
        QFont smallFont = option.font;
        smallFont.setPointSizeF(option.font.pointSizeF() * 0.85);
        const int band = QFontMetrics(nameFont).height() + 4;
        // The same width paint gives the remarks: a row 300 pixels wide leaves 300 - 48 - 8 = 244.
        // The floor of 40 keeps the measurement usable while the list is very narrow or not yet
        // laid out.
        const int width = qMax(40, option.rect.width() - TextLeft - 8);
        // The rectangle is far taller than ordinary remarks, so just the width decides where lines
        // break and the resulting height is the one wanted.
        const int remarks = QFontMetrics(smallFont)
                                .boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, snippet->FComment_Cache)
                                .height();
        return {option.rect.width(), qMax(minimum, 4 + band + 4 + remarks + 8)};
    }
};

} // namespace

// The list: drags carry the snippet's code as text and its handle in the
// program's drag format, so that an editor of the program also sets the
// snippet's placeholders where it lands.
class TSnippetList : public QListWidget
{
public:
    explicit TSnippetList(TSnippetManagerFrame *frame) : QListWidget(frame), FFrame(frame) {}

protected:
    // Replaces Qt's own drag, which would carry the item's data instead of the code and handle
    // that StartDrag packs.
    void startDrag(Qt::DropActions) override { FFrame->StartDrag(); }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // The menu is one object used for all rows, so its entries must be set for this row before
        // it opens. On empty space itemAt gives null, and the entries that need a snippet are
        // hidden.
        FFrame->PreparePopupFor(itemAt(event->pos()));
        FFrame->PopupMenu()->popup(event->globalPos());
    }

private:
    TSnippetManagerFrame *FFrame;
};

// Applies to the whole program, not to one frame. An empty function brings back the normal modal
// window, since OpenSnippetDesignForm tests the hook before calling it.
void TSnippetManagerFrame::SetDesignFormHook(TDesignFormHook Hook) { designFormHook() = std::move(Hook); }

TSnippetManagerFrame::TSnippetManagerFrame(QWidget *AParent) : QWidget(AParent)
{
    FShowDiffConnTypeSnippets = ZelmoraOptions.ShowDiffConnTypeSnippets;
    FShowPresetSnippets = ZelmoraOptions.ShowPresetSnippets;
    CreateControls();
    // A snippet dropped on an editor of the program: the editor has put the
    // text in; its placeholders follow at the drop position. The handle is
    // looked up among the registered snippets, never followed.
    if (!EEMemoInsertDroppedSnippet)
        EEMemoInsertDroppedSnippet = [](TEEMemo *memo, void *handle, std::int64_t position) {
            // The handler is installed by the first frame only and captures nothing, so it keeps
            // working after that frame is destroyed.
            if (TCMSnippet *snippet = snippetWrapper(handle))
                memo->InsertSnippet(snippet, position, false);
        };
}

TEEAutoCompleteMemo *TSnippetManagerFrame::SnippetMemo() const { return FSnippetMemo.data(); }

// Only stores the editor. Its keywords arrive with the next ReloadSnippets, for example through
// SetConnType.
void TSnippetManagerFrame::SetSnippetMemo(TEEAutoCompleteMemo *Value) { FSnippetMemo = Value; }

TSnippetManagerFrame::~TSnippetManagerFrame()
{
    // Done while the button still exists: the child widgets are destroyed by the QWidget
    // destructor, after this body has run.
    UnbindImageFromControl(this, btNewSnippet);
    // The editor can outlive the frame, so the words this frame supplied are taken back from it.
    // If the editor went first, there is nothing to do.
    if (FSnippetMemo)
        FSnippetMemo->DiscardDynamicKeywordList(TEEAutoCompleteMemo::CallerListID);
}

// The order matters: the layout and the connections use the controls, and the connections also use
// the menu's actions, so both must have been created by then.
void TSnippetManagerFrame::CreateControls()
{
    setObjectName(QStringLiteral("SnippetManagerFrame"));
    CreateListControls();
    LayOutListControls();
    CreateSnippetMenu();
    ConnectListControls();
    SetupProjectCombo();
    vtSnippets->installEventFilter(this);
    beTextFilter->installEventFilter(this);
    connect(vtSnippets->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The translucent bars repaint over the scrolled rows.
        for (const QPointer<QWidget> &bar : std::as_const(FCopyMoveResponseBars))
            if (bar)
                bar->update();
    });
}

// The project and label choices, the new-snippet button, the list and the
// search box under it.
void TSnippetManagerFrame::CreateListControls()
{
    cbProjects = new TZelmoraComboBox(this);
    cbProjects->setObjectName(QStringLiteral("cbProjects"));
    cbLabels = new QComboBox(this);
    cbLabels->setObjectName(QStringLiteral("cbLabels"));
    btNewSnippet = new QToolButton(this);
    btNewSnippet->setObjectName(QStringLiteral("btNewSnippet"));
    btNewSnippet->setText(QStringLiteral("+"));
    btNewSnippet->setToolTip(Localization::rsSnipNewSnippet);
    btNewSnippet->setAutoRaise(true);
    btNewSnippet->setFixedSize(22, 22);
    vtSnippets = new TSnippetList(this);
    vtSnippets->setObjectName(QStringLiteral("vtSnippets"));
    vtSnippets->setItemDelegate(new TSnippetRowDelegate(vtSnippets));
    vtSnippets->setDragEnabled(true);
    vtSnippets->setDragDropMode(QAbstractItemView::DragOnly);
    vtSnippets->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row heights depend on how the remarks wrap. Uniform sizes would give every row the height of
    // one, and the Adjust mode below lays the rows out again when the list's width changes.
    vtSnippets->setUniformItemSizes(false);
    vtSnippets->setWordWrap(true);
    vtSnippets->setResizeMode(QListView::Adjust);
    beTextFilter = new QLineEdit(this);
    beTextFilter->setObjectName(QStringLiteral("beTextFilter"));
    beTextFilter->setPlaceholderText(Localization::rsSnipSearch);
    beTextFilter->setClearButtonEnabled(true);
    beTextFilter->setFrame(false);
    // Starts without a picture and hidden; UpdateSearchBarImage shows it once both picture indexes
    // have been set.
    FSearchBarImage = beTextFilter->addAction(QIcon(), QLineEdit::LeadingPosition);
    FSearchBarImage->setVisible(false);
    LoadImageFromResourceName(this, btNewSnippet, QStringLiteral("SNIPPET_NEW"), false, true);
}

void TSnippetManagerFrame::LayOutListControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *projects = new QHBoxLayout;
    projects->setContentsMargins(8, 4, 8, 0);
    projects->addWidget(cbProjects, 1);
    layout->addLayout(projects);
    auto *labels = new QHBoxLayout;
    labels->setContentsMargins(8, 0, 8, 0);
    labels->addWidget(cbLabels, 1);
    labels->addWidget(btNewSnippet);
    layout->addLayout(labels);
    layout->addWidget(vtSnippets, 1);
    layout->addWidget(beTextFilter);
}

// The list's menu.
void TSnippetManagerFrame::CreateSnippetMenu()
{
    PopupSnippet = new QMenu(this);
    PopupSnippet->setObjectName(QStringLiteral("PopupSnippet"));
    miResolveConflict = PopupSnippet->addAction(Localization::rsSnipResolveConflict);
    miResolveConflictSeparator = PopupSnippet->addSeparator();
    miDesignSnippet = PopupSnippet->addAction(Localization::rsSnipEditSnippet + QStringLiteral("..."));
    miNewSnippet = PopupSnippet->addAction(Localization::rsSnipNewSnippet + QStringLiteral("..."));
    miDeleteSnippet = PopupSnippet->addAction(Localization::rsSnipDeleteSnippet);
    miDuplicateSnippet = PopupSnippet->addAction(Localization::rsSnipDuplicateSnippet + QStringLiteral("..."));
    miCopySnippetTo = PopupSnippet->addMenu(Localization::rsSnipCopySnippetTo);
    miMoveSnippetTo = PopupSnippet->addMenu(Localization::rsSnipMoveSnippetTo);
    PopupSnippet->addSeparator();
    miShowDiffConnTypeSnippet = PopupSnippet->addAction(Localization::rsSnipShowDiffConnType);
    miShowDiffConnTypeSnippet->setCheckable(true);
    miShowPresetSnippet = PopupSnippet->addAction(Localization::rsSnipShowPreset);
    miShowPresetSnippet->setCheckable(true);
    PopupSnippet->addSeparator();
    miRefresh = PopupSnippet->addAction(Localization::rsDERefresh);
}

void TSnippetManagerFrame::ConnectListControls()
{
    connect(miResolveConflict, &QAction::triggered, this, [this] {
        if (FSelectedSnippet && SnippetPanelHooks().ResolveConflict)
            SnippetPanelHooks().ResolveConflict(this, FSelectedSnippet->FCCHandle);
    });
    connect(miDesignSnippet, &QAction::triggered, this, [this] {
        if (FSelectedSnippet)
            OpenSnippetDesignForm(FSelectedSnippet->FCCHandle, false);
    });
    // A null handle opens the window for a new snippet under the current project. The duplicate
    // entry instead passes the selected snippet's handle together with true.
    connect(miNewSnippet, &QAction::triggered, this, [this] { OpenSnippetDesignForm(nullptr, false); });
    connect(btNewSnippet, &QToolButton::clicked, this, [this] { OpenSnippetDesignForm(nullptr, false); });
    connect(miDuplicateSnippet, &QAction::triggered, this, [this] {
        if (FSelectedSnippet)
            OpenSnippetDesignForm(FSelectedSnippet->FCCHandle, true);
    });
    connect(miDeleteSnippet, &QAction::triggered, this, [this] { DeleteSelectedSnippet(); });
    connect(miRefresh, &QAction::triggered, this, [this] { Refresh(); });
    connect(miShowPresetSnippet, &QAction::triggered, this, [this] { ToggleShowPresetSnippets(); });
    connect(miShowDiffConnTypeSnippet, &QAction::triggered, this, [this] { ToggleShowDiffConnTypeSnippets(); });
    // Keeps FSelectedSnippet in step with the current row; when no row is current, SnippetOf gives
    // null and the menu actions that need a snippet do nothing.
    connect(vtSnippets, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { FSelectedSnippet = SnippetOf(current); });
    connect(vtSnippets, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { InsertSnippetOf(item); });
    connect(beTextFilter, &QLineEdit::textChanged, this, [this] {
        // The close button exists only after SetSearchBarCloseImages has been called; until then
        // the edit's own clear button does this work.
        if (FSearchBarClose)
            FSearchBarClose->setVisible(!beTextFilter->text().isEmpty());
        UpdateSearchBarImage();
        ApplyFilter();
    });
    // A label choice just hides or shows rows. Code that rebuilds this combo blocks its signals,
    // or the filter would run against a half-filled label list.
    connect(cbLabels, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
}

void TSnippetManagerFrame::SetupProjectCombo()
{
    // Cloud projects sit one level under their clouds; the cloud rows only
    // group them.
    cbProjects->OnGetIndentLevel = [](QObject *, TCMBase *object, int &level) {
        auto *project = dynamic_cast<TCMProject *>(object);
        level = project && project->FProjectType_Cache == ProjectTypeCloud ? 1 : 0;
    };
    // The first row is the local project: the connections picture; the
    // clouds and their projects show their own.
    cbProjects->OnGetImageIndex = [](QObject *, TCMBase *object, int &imageIndex) {
        // The value on entry decides: 0 is replaced by the connections picture, anything else by
        // the holder's own picture, or by -1 when the object is not a TCMHolder.
        if (imageIndex == 0)
            imageIndex = 128; // OV_Connect
        else
            imageIndex = dynamic_cast<TCMHolder *>(object) ? object->ImageIndex() : -1;
    };
    cbProjects->OnCanSelect = [](QObject *, TCMBase *object, bool &canSelect) {
        // Lets projects and rows without an object be chosen; a cloud row is neither, so it stays
        // a heading.
        canSelect = !object || dynamic_cast<TCMProject *>(object);
    };
    cbProjects->OnGetCustomText = [](QObject *, TCMBase *object, QString &text) {
        text = TCMProject::SharedOwnerText(object);
    };
    // A choice in the tree popup arrives as the combo's change; one made
    // with the keys as a change of the current item.
    cbProjects->OnChange = [this](QObject *) {
        if (auto *project = dynamic_cast<TCMProject *>(cbProjects->SelectedObject()))
            SetProject(project);
    };
    // One choice may be reported both here and through OnChange. That does no harm, because
    // SetProject ignores the project it already has and so starts no second fetch.
    connect(cbProjects, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (auto *project = dynamic_cast<TCMProject *>(cbProjects->ItemObject(index)))
            SetProject(project);
    });
}

void TSnippetManagerFrame::SetSearchBarOrigImageIndex(int Value)
{
    FSearchBarOrigImageIndex = Value;
    UpdateSearchBarImage();
}

void TSnippetManagerFrame::SetSearchBarEditedImageIndex(int Value)
{
    FSearchBarEditedImageIndex = Value;
    UpdateSearchBarImage();
}

void TSnippetManagerFrame::SetSearchBarCloseImages(int Close, int ClosePressed)
{
    // A negative index means there is no such picture: the edit keeps its own clear button.
    if (Close < 0)
        return;
    // The edit's own clear button gives way to one with the pictures.
    beTextFilter->setClearButtonEnabled(false);
    // The action is added once; a later call merely gives it a new icon, so buttons do not pile up
    // in the edit.
    if (!FSearchBarClose) {
        FSearchBarClose = beTextFilter->addAction(QIcon(), QLineEdit::TrailingPosition);
        connect(FSearchBarClose, &QAction::triggered, beTextFilter, &QLineEdit::clear);
    }
    QIcon icon;
    // Ready-made sizes for a 16 pixel button at scales of 1, 1.5 and 2, so that Qt need not
    // stretch a small picture.
    for (const int size : {16, 24, 32}) {
        const TImageCollection *images = ImageCollection16x16();
        icon.addPixmap(QPixmap::fromImage(images->GetSourceImage(Close, size, size)), QIcon::Normal);
        // The edit's buttons show their Active picture while held down.
        if (ClosePressed >= 0)
            icon.addPixmap(QPixmap::fromImage(images->GetSourceImage(ClosePressed, size, size)), QIcon::Active);
    }
    FSearchBarClose->setIcon(icon);
    FSearchBarClose->setVisible(!beTextFilter->text().isEmpty());
}

void TSnippetManagerFrame::UpdateSearchBarImage()
{
    // The two indexes are set one after the other. Nothing is shown after the first; the second
    // call finds both and makes the picture visible.
    if (FSearchBarOrigImageIndex < 0 || FSearchBarEditedImageIndex < 0)
        return;
    const int index = beTextFilter->text().isEmpty() ? FSearchBarOrigImageIndex : FSearchBarEditedImageIndex;
    FSearchBarImage->setIcon(CollectionIcon(ImageCollection16x16(), index));
    FSearchBarImage->setVisible(true);
}

void TSnippetManagerFrame::PrepareShow()
{
    // Signals stay blocked while the projects are filled in, since a change of index would call
    // SetProject and start a fetch for a row nobody chose.
    cbProjects->blockSignals(true);
    TCMContext *context = Context();
    // The properties are fetched only while the local project's handle is still unknown, and under
    // read access to the context.
    if (context && !context->FLocalProjectHandle_Cache) {
        TCMAccessBracket bracket(*context, TCMAccessBracket::Read);
        context->fetchProperties();
    }
    if (!cbProjects->Images)
        cbProjects->Images = ObtainImageList(il16x16, this);
    ZelmoraComboBoxSetupCMProjects(cbProjects, context, true);
    // Falls back to the first row when the current project is unset or no longer listed. This
    // selects the row but, with signals blocked, does not call SetProject; the caller has to set
    // the project itself.
    int current = 0;
    for (int i = 0; i < cbProjects->count(); ++i)
        if (FCMProject && cbProjects->ItemObject(i) == FCMProject)
            current = i;
    cbProjects->setCurrentIndex(cbProjects->count() > 0 ? current : -1);
    cbProjects->blockSignals(false);
    // With the local project alone the chooser stays hidden and the label
    // row takes its place.
    cbProjects->setVisible(cbProjects->count() > 1);
    // Row 0 stands for no label filter, which IsNodeVisible and ReloadSnippets both rely on. The
    // labels themselves are added by ReloadSnippets.
    cbLabels->blockSignals(true);
    cbLabels->clear();
    cbLabels->addItem(Localization::rsSnipAllLabels);
    cbLabels->setCurrentIndex(0);
    cbLabels->blockSignals(false);
}

// Gives null when there is no core and also when the wrapper no longer has a core handle, so
// callers need just one test.
TCMContext *TSnippetManagerFrame::Context()
{
    if (!CoreFacade)
        return nullptr;
    auto *context = dynamic_cast<TCMContext *>(
        ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true, CMClassOf<TCMContext>()));
    return context && context->FCCHandle ? context : nullptr;
}

TCMProject *TSnippetManagerFrame::LocalProject()
{
    TCMContext *context = Context();
    if (!context)
        return nullptr;
    void *handle = nullptr;
    {
        // Access is held for the query alone; the inner block ends it before the wrapper is looked
        // up.
        TCMAccessBracket bracket(*context, TCMAccessBracket::Read);
        handle = context->LocalProject();
    }
    return handle ? dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(handle, true, CMClassOf<TCMProject>())) : nullptr;
}

// Setting the same project again costs nothing. For a new one the fetch starts in the background
// and the rows are left alone until ReloadSnippets runs. Null is accepted: Refresh then returns at
// once.
void TSnippetManagerFrame::SetProject(TCMProject *Project)
{
    if (Project == FCMProject)
        return;
    FCMProject = Project;
    Refresh();
}

// Reloads in full rather than just filtering, because the label choices and the editor's keywords
// depend on the type as well.
void TSnippetManagerFrame::SetConnType(TCCConnType Value)
{
    FConnType = Value;
    ReloadSnippets();
}

bool TSnippetManagerFrame::IsConnTypeCompatible(TCCConnType ConnType) const
{
    return SnippetConnTypeFits(FConnType, ConnType);
}

TCMSnippet *TSnippetManagerFrame::SnippetOf(QListWidgetItem *Item) const
{
    return Item ? snippetWrapper(Item->data(HandleRole).value<void *>()) : nullptr;
}

// The remembered snippets are plain pointers, so they are dropped together with the rows. The
// project, the label choices and the editor's keywords stay as they are.
void TSnippetManagerFrame::Clear()
{
    vtSnippets->clear();
    FSelectedSnippet = nullptr;
    FPopupSnippet = nullptr;
}

void TSnippetManagerFrame::ReloadSnippets()
{
    if (!FCMProject)
        return;
    QList<void *> handles;
    {
        // The handles are copied under the lock and the lock is given back at once, so that other
        // threads do not wait while rows are built and sorted.
        QList<void *> &list = FCMProject->SnippetList().LockList();
        handles = list;
        FCMProject->SnippetList().UnlockList();
    }
    vtSnippets->setUpdatesEnabled(false);
    // Synchronized, not rebuilt: rows of snippets still listed stay.
    QHash<void *, QListWidgetItem *> rows;
    for (int i = 0; i < vtSnippets->count(); ++i)
        rows.insert(vtSnippets->item(i)->data(HandleRole).value<void *>(), vtSnippets->item(i));
    QMap<QString, QString> labels; // case-folded -> first spelling
    for (void *handle : handles) {
        // remove both tells whether the snippet already has a row and strikes it off, so what
        // remains in the map at the end are the rows to delete. With rows A and B and handles B
        // and C, B keeps its row, C gets a new one and A is left over.
        if (!rows.remove(handle)) {
            auto *item = new QListWidgetItem(vtSnippets);
            item->setData(HandleRole, QVariant::fromValue(handle));
        }
        TCMSnippet *snippet = snippetWrapper(handle);
        if (!snippet || snippet->FSnippetLabel_Cache.isEmpty())
            continue;
        const TCCConnType type = snippet->FSnippetConnType_Cache;
        // Decides whether the snippet's label is offered. With the flag on, every type counts.
        // Otherwise a ccMONGODB or ccREDIS panel takes labels of its own type only, and any other
        // panel, ccUnknown included, takes all types but those two.
        bool listed = FShowDiffConnTypeSnippets;
        if (!listed) {
            if (FConnType == ccMONGODB || FConnType == ccREDIS)
                listed = type == FConnType;
            else
                listed = type != ccMONGODB && type != ccREDIS;
        }
        if (listed && !labels.contains(snippet->FSnippetLabel_Cache.toCaseFolded()))
            labels.insert(snippet->FSnippetLabel_Cache.toCaseFolded(), snippet->FSnippetLabel_Cache);
    }
    for (QListWidgetItem *gone : std::as_const(rows)) {
        if (SnippetOf(gone) == FSelectedSnippet)
            FSelectedSnippet = nullptr;
        // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is
        // needed.
        delete gone;
    }
    // Name in natural order, then label, remarks, type and path.
    QList<QListWidgetItem *> items;
    // takeItem hands the item over to the caller, and addItem gives it back below. Leaving this
    // method in between would leak the rows.
    while (vtSnippets->count() > 0)
        items.append(vtSnippets->takeItem(0));
    std::stable_sort(items.begin(), items.end(), [this](QListWidgetItem *a, QListWidgetItem *b) {
        TCMSnippet *x = SnippetOf(a);
        TCMSnippet *y = SnippetOf(b);
        // Rows without a snippet go last, and two of them count as equal. The sort needs such a
        // consistent order: answering true for both a before b and b before a would be undefined
        // behaviour.
        if (!x || !y)
            return x && !y;
        if (int c = NaturalCompareStr(x->FName_Cache, y->FName_Cache))
            return c < 0;
        if (int c = NaturalCompareStr(x->FSnippetLabel_Cache, y->FSnippetLabel_Cache))
            return c < 0;
        if (int c = NaturalCompareStr(x->FComment_Cache, y->FComment_Cache))
            return c < 0;
        if (x->FSnippetConnType_Cache != y->FSnippetConnType_Cache)
            return x->FSnippetConnType_Cache < y->FSnippetConnType_Cache;
        return NaturalCompareStr(x->FPath_Cache, y->FPath_Cache) < 0;
    });
    for (QListWidgetItem *item : items)
        vtSnippets->addItem(item);

    // The choice is remembered by its text, because its index can shift when labels come or go. An
    // index of -1, from a combo still empty, is treated like row 0.
    const QString kept = cbLabels->currentText();
    const bool wasAll = cbLabels->currentIndex() <= 0;
    cbLabels->blockSignals(true);
    cbLabels->clear();
    cbLabels->addItem(Localization::rsSnipAllLabels);
    // QMap yields its values in the order of their case-folded keys, so the labels come out sorted
    // without regard to case.
    for (const QString &label : std::as_const(labels))
        cbLabels->addItem(label);
    // A chosen label that moved from row 3 to row 2 is found at 2 and stays chosen. If it is gone,
    // findText gives -1 and the choice returns to all labels.
    const int again = wasAll ? 0 : cbLabels->findText(kept, Qt::MatchExactly);
    cbLabels->setCurrentIndex(again > 0 ? again : 0);
    cbLabels->blockSignals(false);
    // Must follow the adding of the rows, which start out visible, and the label choice, which the
    // filter reads. It is called by hand because the combo's signals were blocked.
    ApplyFilter();
    UpdateSnippetKeywords();
    vtSnippets->setUpdatesEnabled(true);
}

// All conditions must hold at once. The search looks in the name and the remarks, ignoring case,
// but not in the code; a row whose snippet has no wrapper is hidden.
bool TSnippetManagerFrame::IsNodeVisible(QListWidgetItem *Item) const
{
    TCMSnippet *snippet = SnippetOf(Item);
    if (!snippet)
        return false;
    const QString search = beTextFilter->text();
    if (!search.isEmpty() && !snippet->FName_Cache.contains(search, Qt::CaseInsensitive) &&
        !snippet->FComment_Cache.contains(search, Qt::CaseInsensitive))
        return false;
    if (cbLabels->currentIndex() > 0 && snippet->FSnippetLabel_Cache != cbLabels->currentText())
        return false;
    if (!FShowDiffConnTypeSnippets && !IsConnTypeCompatible(snippet->FSnippetConnType_Cache))
        return false;
    return FShowPresetSnippets || !snippet->FSnippetIsPreset_Cache;
}

void TSnippetManagerFrame::ApplyFilter()
{
    for (int i = 0; i < vtSnippets->count(); ++i)
        vtSnippets->item(i)->setHidden(!IsNodeVisible(vtSnippets->item(i)));
}

QList<void *> TSnippetManagerFrame::VisibleSnippets() const
{
    QList<void *> visible;
    for (int i = 0; i < vtSnippets->count(); ++i)
        if (!vtSnippets->item(i)->isHidden())
            visible.append(vtSnippets->item(i)->data(HandleRole).value<void *>());
    return visible;
}

void TSnippetManagerFrame::UpdateSnippetKeywords()
{
    if (!FSnippetMemo)
        return;
    // Every snippet that fits the editor; the search, the label filter and
    // the preset flag play no part.
    QList<TEEAutoCompleteKeyword> keywords;
    for (int i = 0; i < vtSnippets->count(); ++i) {
        TCMSnippet *snippet = SnippetOf(vtSnippets->item(i));
        if (!snippet || !IsConnTypeCompatible(snippet->FSnippetConnType_Cache))
            continue;
        TEEAutoCompleteKeyword keyword;
        keyword.WordType = 18;
        keyword.Name = snippet->FName_Cache.toUtf8();
        keyword.InsertString = snippet->FText_Cache.toUtf8();
        keyword.SubInfo = snippet->FSnippetLabel_Cache.toUtf8();
        keyword.Comment = snippet->FComment_Cache.toUtf8();
        keyword.Placeholders = SnippetPlaceholders(snippet);
        keywords.append(keyword);
    }
    // Handed over even when no snippet fits, under the same list ID that the destructor uses to
    // discard the words.
    FSnippetMemo->AddAutoCompleteKeywords(TEEAutoCompleteMemo::CallerListID, keywords);
}

void TSnippetManagerFrame::PreparePopupFor(QListWidgetItem *Item)
{
    FPopupSnippet = SnippetOf(Item);
    // The entries act on FSelectedSnippet, not on the row under the mouse, so they are offered
    // only when the two are the same. The test also guards the reads of FPopupSnippet below, which
    // may be null.
    const bool onSelection = FPopupSnippet && FPopupSnippet == FSelectedSnippet;
    miDesignSnippet->setVisible(onSelection);
    miDeleteSnippet->setVisible(onSelection && !FPopupSnippet->FSnippetIsPreset_Cache);
    miDuplicateSnippet->setVisible(onSelection);
    const bool conflict = onSelection && SnippetPanelHooks().ResolveConflict && FPopupSnippet->FIsCloudObject_Cache &&
                          FPopupSnippet->FCloudSyncStatus_Cache == CloudSyncStatusConflict;
    miResolveConflict->setVisible(conflict);
    miResolveConflictSeparator->setVisible(conflict);
    TCMContext *context = Context();
    // Copying and moving need a cloud that is logged in, and preset snippets are left out. The
    // submenus are set up each time the menu opens, and just when they will be shown.
    const bool copyMove = onSelection && !FPopupSnippet->FSnippetIsPreset_Cache && context &&
                          context->getCloudLoggedInCount() > 0;
    miCopySnippetTo->menuAction()->setVisible(copyMove);
    miMoveSnippetTo->menuAction()->setVisible(copyMove);
    if (copyMove) {
        SetupPopupCopyMoveSnippetToProject(miCopySnippetTo, false);
        SetupPopupCopyMoveSnippetToProject(miMoveSnippetTo, true);
    }
    // setChecked does not emit triggered, the signal the toggles are connected to, so showing the
    // state here does not flip it.
    miShowPresetSnippet->setChecked(FShowPresetSnippets);
    miShowDiffConnTypeSnippet->setChecked(FShowDiffConnTypeSnippets);
}

// Reads the project's whole list instead of the rows, so filters and database type play no part.
// Spellings that differ in case are kept apart here, while the label chooser folds them into one.
QStringList TSnippetManagerFrame::ObtainSnippetLabels() const
{
    QSet<QString> labels;
    if (FCMProject) {
        QList<void *> &list = FCMProject->SnippetList().LockList();
        for (void *handle : list)
            if (TCMSnippet *snippet = snippetWrapper(handle); snippet && !snippet->FSnippetLabel_Cache.isEmpty())
                labels.insert(snippet->FSnippetLabel_Cache);
        FCMProject->SnippetList().UnlockList();
    }
    QStringList sorted(labels.begin(), labels.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return sorted;
}

void TSnippetManagerFrame::OpenSnippetDesignForm(void *objectHandle, bool isDuplicate, const QString &code,
                                                 bool withCode)
{
    if (!FCMProject)
        return;
    auto *form = TBaseForm::Create<TSnippetDesignForm>(window());
    form->SetConnType(FConnType);
    form->SetFilterConnType(!FShowDiffConnTypeSnippets);
    form->SetLabelItems(ObtainSnippetLabels());
    form->PrepareShowLibKor(objectHandle, FCMProject->FCCHandle, isDuplicate);
    // The separate flag tells an empty text that should be set from no text at all, where the
    // editor is left as the window prepared it.
    if (withCode)
        form->EEMemo_Code()->SetText(code.toUtf8());
    if (designFormHook())
        designFormHook()(form);
    else
        form->ShowModal();
    // The window belongs to this method and is released here in both cases, so a hook must be done
    // with it when it returns and must not keep the pointer.
    form->Free();
}

void TSnippetManagerFrame::NewSnippetFromString(const QString &Str) { OpenSnippetDesignForm(nullptr, false, Str, true); }

void TSnippetManagerFrame::DeleteSelectedSnippet()
{
    if (!FSelectedSnippet || FSelectedSnippet->FSnippetIsPreset_Cache)
        return;
    QString question = Localization::rsSnipConfirmDelete;
    question.replace(QStringLiteral("%s"), FSelectedSnippet->FName_Cache);
    // Any answer other than 1 leaves the snippet alone.
    if (ConfirmDelete(question) != 1)
        return;
    // The worker gets the bare handle and neither the frame nor the wrapper, so it does not depend
    // on how long those live. The row itself is not removed here; that happens in ReloadSnippets.
    void *handle = FSelectedSnippet->FCCHandle;
    SnippetRunOnWorker([handle] { CoreFacade->deleteObject(handle, false, TCMForeignKeyChecksType(0)); });
}

void TSnippetManagerFrame::Refresh()
{
    if (!FCMProject || !CoreObjectFetcher)
        return;
    void *handle = FCMProject->FCCHandle;
    SnippetRunOnWorker([handle] {
        // The fetcher may be gone when the program or the frame ends first.
        if (TCCZelmoraFetchObjects *fetcher = CoreObjectFetcher)
            fetcher->fetchSnippets(handle);
    });
}

void TSnippetManagerFrame::ToggleShowPresetSnippets()
{
    // Filtering again is enough: unlike the database type flag, this one affects neither the label
    // choices nor the editor's keywords.
    FShowPresetSnippets = !FShowPresetSnippets;
    ApplyFilter();
    WriteShowPresetSnippetsOption(FShowPresetSnippets);
}

void TSnippetManagerFrame::ToggleShowDiffConnTypeSnippets()
{
    FShowDiffConnTypeSnippets = !FShowDiffConnTypeSnippets;
    // The label choices depend on the flag.
    ReloadSnippets();
    WriteShowDiffConnTypeSnippetsOption(FShowDiffConnTypeSnippets);
}

void TSnippetManagerFrame::InsertSnippetOf(QListWidgetItem *Item)
{
    TCMSnippet *snippet = SnippetOf(Item);
    if (!snippet || !FSnippetMemo || !FSnippetMemo->isEnabled())
        return;
    // Inserts at the caret and passes true; the drop handler set in the constructor passes false,
    // since there the editor has already put the text in.
    FSnippetMemo->InsertSnippet(snippet, FSnippetMemo->GetCurrentPosition(), true);
    if (FSnippetMemo->isVisible())
        FSnippetMemo->setFocus();
}

void TSnippetManagerFrame::StartDrag()
{
    // Without an enabled editor no drag starts at all, even though the plain text could be dropped
    // elsewhere.
    if (!FSnippetMemo || !FSnippetMemo->isEnabled())
        return;
    TCMSnippet *snippet = SnippetOf(vtSnippets->currentItem());
    if (!snippet)
        return;
    auto *mime = new QMimeData;
    mime->setText(snippet->FText_Cache);
    mime->setData(QString::fromLatin1(ZelmoraDragFormatName), DraggedObjectBlock(snippet->FCCHandle));
    // Neither object is deleted here: the drag takes over the mime data, and Qt disposes of the
    // drag itself once it is finished.
    auto *drag = new QDrag(vtSnippets);
    drag->setMimeData(mime);
    // exec returns only after the drop and handles events meanwhile, so the editor may have gone
    // and is tested again. Offering copy alone keeps a target from asking for a move; a cancelled
    // drag leaves the focus where it was.
    if (drag->exec(Qt::CopyAction, Qt::CopyAction) == Qt::CopyAction && FSnippetMemo && FSnippetMemo->isVisible())
        FSnippetMemo->setFocus();
}

bool TSnippetManagerFrame::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == vtSnippets && Event->type() == QEvent::Resize)
        ArrangeResponseBars();
    // Escape in the search empties it, which shows the whole list again.
    if (Watched == beTextFilter && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Escape && !beTextFilter->text().isEmpty()) {
        beTextFilter->clear();
        // The key is used up here, so it does not also reach the window around the frame. With the
        // search already empty, Escape passes on as usual.
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}
