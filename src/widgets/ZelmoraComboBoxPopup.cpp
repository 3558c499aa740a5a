/*
 * Shows a combo box's items in a separate window with a filtered tree, while a strip laid over the
 * box holds the search edit, an optional star button and a drop button. BuildNodes turns the items
 * into nodes that carry the item index and object, and filtering, looks and choosing all read
 * these back. Open only refreshes and shows existing nodes, so BuildNodes has to run before it.
 * Keyboard focus stays in the strip, whose keys eventFilter turns into moves in the tree. A choice
 * leaves through ApplySelection as an item index; closing without one goes through Dismiss, which
 * hands the typed text back to an editable box.
 */
#include "ZelmoraComboBoxPopup.h"

#include "CMCloud.h"
#include "CMProject.h"
#include "CMServer.h"
#include "DarkComboChevron.h"
#include "DarkTheme.h"
#include "Localization.h"
#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"
#include "ThemeColors.h"
#include "ImageCollections.h"
#include "ZelmoraComboBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>

using namespace libkorInterface;

namespace {

// The roles are stored on column 0 of the same nodes as SecondaryTextRole, so all three numbers
// have to differ.
constexpr int IndexRole = Qt::UserRole + 40;
constexpr int PopupObjectRole = Qt::UserRole + 41;
// How long after the popup is placed mouse moves and releases over the list are kept from
// selecting or choosing.
constexpr int GraceMilliseconds = 300;
// Used to size the popup and to work out a page step, so it should agree with the height at which
// the tree draws its rows.
constexpr int RowHeight = 20;
// The wanted number of rows; AdjustPopupSize goes down to 8 on a low screen.
constexpr int Rows = 16;

QTreeWidgetItem *MakeNode(QTreeWidgetItem *parent, int index, const QString &text, TCMBase *object)
{
    // Adds a node at the end of parent, which owns it from then on. The object is only pointed to
    // and has to outlive the node.
    auto *node = new QTreeWidgetItem(parent);
    node->setData(0, IndexRole, index);
    // Stored as a number and turned back into a pointer by NodeObject; the two casts must stay a
    // pair.
    node->setData(0, PopupObjectRole, QVariant::fromValue(quintptr(object)));
    // The object's names win over the given text: the display name first, then the plain name if
    // that is empty. The text counts only for items without an object.
    node->setText(0, object ? object->FDisplayName_Cache.isEmpty() ? object->FName_Cache : object->FDisplayName_Cache
                            : text);
    return node;
}

// ASCII letters upper-cased only, as the filter compares.
QString asciiUpper(const QString &text) { return FilterTextUpper(text); }

} // namespace

TSatellitePanel::TSatellitePanel(TZelmoraComboBoxPopup *APopup, QWidget *AParent) : QFrame(AParent), FPopup(APopup)
{
    setObjectName(QStringLiteral("ComboPopupSatellite"));
    auto *row = new QHBoxLayout(this);
    // The margin of one pixel lets the highlight colour set below show as a frame round the
    // strip's contents.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("ComboPopupSearch"));
    Edit->setFrame(false);
    row->addWidget(Edit, 1);
    SetControlColor(this, clHighlight);
    // Stays hidden until ShowPopup shows it together with the list.
    hide();
}

namespace {

// The strip's own drop-down button, painted by the popup.
class TComboDropButton : public QWidget
{
public:
    TComboDropButton(TZelmoraComboBoxPopup *APopup, QWidget *AParent) : QWidget(AParent), FPopup(APopup)
    {
        setObjectName(QStringLiteral("ComboPopupDropButton"));
        // Qt does not clear the background for this widget, so PaintDropButton has to fill the
        // whole rectangle, which it does in both themes.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        FPopup->PaintDropButton(painter, rect());
    }
    void mousePressEvent(QMouseEvent *AEvent) override
    {
        // Accepting the press keeps it from travelling on to the strip. The button belongs to the
        // strip, so the popup's check for presses outside does not react to it and the closing
        // happens here.
        AEvent->accept();
        FPopup->Dismiss();
    }

private:
    TZelmoraComboBoxPopup *FPopup;
};

} // namespace

void TSatellitePanel::SetDropButtonWidth(int AWidth)
{
    // A width below 1 leaves the strip as it is. Otherwise the button is made on the first call
    // and resized on later ones; a width of 18 gives the layout a right margin of 19.
    if (AWidth < 1)
        return;
    if (!DropButton)
        DropButton = new TComboDropButton(FPopup, this);
    DropButton->resize(AWidth, height());
    // The search box and the star end where the button starts.
    layout()->setContentsMargins(1, 1, 1 + AWidth, 1);
    PlaceDropButton();
}

void TSatellitePanel::PlaceDropButton()
{
    // The button is not part of the layout and has to be put at the right edge by hand after each
    // change of size. In a strip 120 wide, a button of 18 sits at x = 102.
    if (!DropButton)
        return;
    DropButton->setGeometry(width() - DropButton->width(), 0, DropButton->width(), height());
    DropButton->raise();
}

void TSatellitePanel::resizeEvent(QResizeEvent *AEvent)
{
    QFrame::resizeEvent(AEvent);
    PlaceDropButton();
}

QString TZelmoraComboBoxPopup::StarPictureName(bool AFilteringStar, bool ADown, bool AHover)
{
    // Pressed wins over hovered: a filtering star that is both gives OBJECT_STAR_SELECTED_DOWN.
    // The names must match the picture resources exactly.
    QString name = AFilteringStar ? QStringLiteral("OBJECT_STAR_SELECTED") : QStringLiteral("OBJECT_UNSTARRED");
    if (ADown)
        name += QStringLiteral("_DOWN");
    else if (AHover)
        name += QStringLiteral("_HOVER");
    return name;
}

std::optional<TColor> TZelmoraComboBoxPopup::ConnectionCellColor(TColor ALabelColor, bool AHidden, bool ADark)
{
    // No label colour means no cell colour, and the caller then clears the node's background.
    if (ALabelColor == clNone)
        return std::nullopt;
    if (!AHidden)
        return ALabelColor;
    TColor result = 0;
    // A hidden connection's colour is moved halfway to black in the dark theme and halfway to
    // white in the light one, each of the three bytes by itself. A byte of 64 becomes 32 in the
    // dark, or 159.5 and so 160 in the light.
    for (int shift : {0, 8, 16}) {
        const int channel = int((ALabelColor >> shift) & 0xFF);
        // Halves round half to even.
        const double halved = ADark ? channel / 2.0 : (channel + 255) / 2.0;
        result |= TColor(int(std::nearbyint(halved))) << shift;
    }
    return result;
}

void TZelmoraComboBoxPopup::PaintDropButton(QPainter &APainter, const QRect &ARect) const
{
    if (!IsDarkThemeActive()) {
        // The framework's drop-down button, pressed, clipped to the area.
        QStyleOptionComboBox option;
        option.initFrom(FHostCombo);
        // The style draws a whole combo box whose right edge meets the area's right edge, and the
        // clip leaves only its button. For an area from 0 to 17 and a box 120 wide, the drawing
        // starts at -102.
        option.rect = QRect(ARect.right() + 1 - FHostCombo->width(), ARect.top(), FHostCombo->width(), ARect.height());
        option.subControls = QStyle::SC_ComboBoxArrow | QStyle::SC_ComboBoxFrame;
        option.activeSubControls = QStyle::SC_ComboBoxArrow;
        option.state |= QStyle::State_Sunken | QStyle::State_On;
        option.editable = true;
        APainter.save();
        APainter.setClipRect(ARect);
        APainter.fillRect(ARect, FHostCombo->palette().color(QPalette::Button));
        FHostCombo->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &APainter, FHostCombo);
        APainter.restore();
        return;
    }
    APainter.fillRect(ARect, ColorToQColor(0x505050));
    APainter.setPen(ColorToQColor(clHighlight));
    // The edge line goes on the side away from the list: at the top when the list hangs below the
    // strip, at the bottom when it stands above.
    const int edgeY = FBarOnTop ? ARect.top() : ARect.bottom();
    APainter.drawLine(ARect.left(), edgeY, ARect.right(), edgeY);
    APainter.drawLine(ARect.right(), ARect.top(), ARect.right(), ARect.bottom());
    // The dark combo box's chevron, at the same place from the right edge.
    DrawDarkComboChevron(APainter, DarkComboChevronOrigin(ARect.right() + 1, ARect.top(), ARect.height()),
                         ColorToQColor(ControlFontColor(FHostCombo)));
}

void TZelmoraComboBoxPopup::UpdateStarPicture()
{
    // Does nothing without a star button, which the strip has only when the box offers servers.
    QToolButton *star = FSatellite ? FSatellite->StarButton : nullptr;
    if (!star)
        return;
    const QPixmap picture = LoadScaledResourcePixmap(StarPictureName(), ControlScaleFactor(star));
    star->setIcon(QIcon(picture));
}

QString TZelmoraComboBoxPopup::SecondaryText(const TCMBase *AObject)
{
    // A server shows its profile only when that is not the default one, so a profile called Work
    // gives "- Work". All other objects are left to SharedOwnerText.
    if (auto *server = dynamic_cast<const TCMServer *>(AObject))
        return server->FDefaultProfileActive_Cache ? QString() : QStringLiteral("- ") + server->FProfileName_Cache;
    return TCMProject::SharedOwnerText(AObject);
}

int TZelmoraComboBoxPopup::NodeImageIndex(const QTreeWidgetItem *ANode) const
{
    TCMBase *object = NodeObject(ANode);
    // Servers are tested before the general case because they are objects too and would otherwise
    // get the plain picture. Nodes without an object ask the host and have no picture if it gives
    // none.
    if (auto *server = dynamic_cast<TCMServer *>(object))
        return server->ImageIndexOpened();
    if (object)
        return object->ImageIndex();
    int imageIndex = -1;
    if (FHostCombo->OnGetImageIndex)
        FHostCombo->OnGetImageIndex(FHostCombo, FHostCombo->ItemObject(NodeIndex(ANode)), imageIndex);
    return imageIndex;
}

void TZelmoraComboBoxPopup::ApplyNodeLook()
{
    // Can be repeated on existing nodes, and Open does so to pick up a changed theme or changed
    // cached values. Icons, grey texts and colours are therefore also cleared where they no longer
    // apply.
    const bool dark = IsDarkThemeActive();
    // The list shows pictures where the box itself shows them.
    TVirtualImageList *images = FHostCombo->ImagesInUse() ? DefaultImageList16x16() : nullptr;
    QTreeWidgetItemIterator it(FVTFrame->VTree);
    for (; *it; ++it) {
        QTreeWidgetItem *node = *it;
        const int imageIndex = images ? NodeImageIndex(node) : -1;
        node->setIcon(0, imageIndex >= 0 ? QIcon(images->GetPixmap(imageIndex)) : QIcon());
        const QString secondary = SecondaryText(NodeObject(node));
        // An invalid QVariant removes an earlier grey text from the node.
        node->setData(0, SecondaryTextRole, secondary.isEmpty() ? QVariant() : QVariant(secondary));
        auto *server = dynamic_cast<TCMServer *>(NodeObject(node));
        if (!server)
            continue;
        const std::optional<TColor> back =
            ConnectionCellColor(server->FLabelColor_Cache, server->FIsHidden_Cache, dark);
        node->setData(0, Qt::BackgroundRole, back ? QVariant(QBrush(ColorToQColor(*back))) : QVariant());
        node->setData(0, Qt::ForegroundRole,
                      server->FIsHidden_Cache ? QVariant(QBrush(ColorToQColor(clBtnShadow))) : QVariant());
    }
}

int TZelmoraComboBoxPopup::NodeIndex(const QTreeWidgetItem *ANode)
{
    // Gives the combo box's item index, not the row in the tree; the two differ once nodes are
    // nested. No node gives -1.
    return ANode ? ANode->data(0, IndexRole).toInt() : -1;
}

TCMBase *TZelmoraComboBoxPopup::NodeObject(const QTreeWidgetItem *ANode)
{
    // Null both for no node and for a node that carries only text.
    return ANode ? reinterpret_cast<TCMBase *>(ANode->data(0, PopupObjectRole).value<quintptr>()) : nullptr;
}

TZelmoraComboBoxPopup::TZelmoraComboBoxPopup(TZelmoraComboBox *AHostCombo)
    : TBaseForm(AHostCombo, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                Qt::WindowStaysOnTopHint),
      FHostCombo(AHostCombo)
{
    // The window neither activates nor accepts focus, so typing continues in the strip while the
    // list is open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    SetControlColor(this, clHighlight);
    FVTFrame = new TVTFilterFrame(this);
    column->addWidget(FVTFrame);
    FVTFrame->AlwaysFilterAllNodes = true;
    FVTFrame->UseCustomFilter = true;
    // The frame's own filter row is hidden, and the strip's search box feeds the frame's filter
    // text instead.
    FVTFrame->plFilterControl->hide();
    FVTFrame->VTree->setFocusPolicy(Qt::NoFocus);
    FVTFrame->VTree->setHeaderHidden(true);
    // Without tracking, moves with no button pressed would not arrive, and eventFilter could not
    // let the selection follow the mouse.
    FVTFrame->VTree->setMouseTracking(true);
    FVTFrame->VTree->setIndentation(14);
    FVTFrame->VTree->viewport()->installEventFilter(this);
    FVTFrame->OnTextFilterQueryVisible = [this](TVTFilterFrame *, QTreeWidgetItem *node, QString &text) {
        return TextFilterQueryVisible(node, text);
    };
    FVTFrame->OnCustomFilterQueryVisible = [this](TVTFilterFrame *, QTreeWidgetItem *node, bool childResult,
                                                  bool &expanded) {
        return CustomFilterQueryVisible(node, childResult, expanded);
    };

    // The strip is a child of the box's parent, not of the popup, so it can lie over the box in
    // the same window. That is why the destructor deletes it itself.
    FSatellite = new TSatellitePanel(this, AHostCombo->parentWidget());
    FSatellite->Edit->installEventFilter(this);
    // textEdited fires only for the user's typing. Open can fill the search box with setText
    // without starting a search.
    connect(FSatellite->Edit, &QLineEdit::textEdited, this, [this] { SearchTextChanged(); });
    // Only a box whose items are objects and whose target class is the server gets the star
    // button.
    if (FHostCombo->CustomPopupForObject() && FHostCombo->CustomPopupTargetClass() == CMClassOf<TCMServer>()) {
        FSatellite->StarButton = new QToolButton(FSatellite);
        FSatellite->StarButton->setObjectName(QStringLiteral("ComboPopupStar"));
        FSatellite->StarButton->setAutoRaise(true);
        FSatellite->StarButton->setCheckable(true);
        FSatellite->StarButton->installEventFilter(this);
        FSatellite->StarButton->setToolTip(Localization::rsShowStarred);
        FSatellite->StarButton->setFocusPolicy(Qt::NoFocus);
        // Added after the search edit, so the star stands to its right.
        FSatellite->layout()->addWidget(FSatellite->StarButton);
        connect(FSatellite->StarButton, &QToolButton::clicked, this, [this] { ToggleFilterStar(); });
        UpdateStarPicture();
    }
    // The strip's own drop-down button, one pixel wider on each side than
    // the combo box's.
    QStyleOptionComboBox option;
    option.initFrom(AHostCombo);
    option.editable = AHostCombo->isEditable();
    const QRect arrow =
        AHostCombo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, AHostCombo);
    if (!arrow.isEmpty())
        FSatellite->SetDropButtonWidth(arrow.width() + 2);

    // A starred connection shows the star at its row's right end.
    TVirtualStringTree *tree = FVTFrame->VTree;
    // Headings that cannot be chosen show the typed text unmarked.
    tree->OnCheckHighlightText = [this](QTreeWidgetItem *node, int, bool &doHighlight) {
        doHighlight = doHighlight && CanChoose(node);
    };
    tree->OnlyHotNodeShowCustomButton = false;
    tree->OnCustomButtonShow = [](QTreeWidgetItem *node) {
        auto *server = dynamic_cast<TCMServer *>(NodeObject(node));
        return server && server->FIsStarred_Cache;
    };
    tree->OnCustomButtonObtainIcon = [tree](QTreeWidgetItem *node, bool, bool) {
        auto *server = dynamic_cast<TCMServer *>(NodeObject(node));
        QImage star = LoadScaledResourcePicture(QStringLiteral("OBJECT_STAR_SELECTED"), ControlScaleFactor(tree));
        // A hidden server keeps its star, but in the style's disabled look, in line with its grey
        // text.
        if (server && server->FIsHidden_Cache) {
            QStyleOption option;
            option.initFrom(tree);
            star = tree->style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(star), &option).toImage();
        }
        return star;
    };
}

TZelmoraComboBoxPopup::~TZelmoraComboBoxPopup()
{
    // Taken off the application first, so that events sent while the strip is deleted no longer
    // come through it to this object.
    qApp->removeEventFilter(this);
    delete FSatellite.data();
}

void TZelmoraComboBoxPopup::ApplyTheme()
{
    // The base class sets the form colour, so the highlight colour has to be put back afterwards.
    TBaseForm::ApplyTheme();
    // The dark form colour would hide the one-pixel frame round the tree.
    if (IsDarkThemeActive())
        SetControlColor(this, clHighlight);
}

bool TZelmoraComboBoxPopup::CanChoose(const QTreeWidgetItem *ANode) const
{
    if (!ANode)
        return false;
    TCMBase *object = NodeObject(ANode);
    TCMBaseClass target = FHostCombo->CustomPopupTargetClass();
    // Everything can be chosen when items are plain text or no target class is set. Otherwise only
    // objects of the target class can, and the others are headings. Nodes without an object can
    // always be chosen.
    return !object || !FHostCombo->CustomPopupForObject() || !target || target->IsInstance(object);
}

void TZelmoraComboBoxPopup::BuildNodes()
{
    QTreeWidget *tree = FVTFrame->VTree;
    tree->clear();
    QTreeWidgetItem *root = tree->invisibleRootItem();
    // Holds until a cloud or project turns up; a flat list then shows no expanders at the top
    // level.
    FFlat = true;
    if (!FHostCombo->CustomPopupForObject()) {
        for (int i = 0; i < FHostCombo->count(); ++i)
            MakeNode(root, i, FHostCombo->itemText(i), nullptr);
    } else {
        // The tree is derived from the order of the items alone, so a heading has to come before
        // what belongs to it. Cloud A, its project P, server S, a project Q that is not of cloud
        // type, then server T give S below P below A, and T below Q at the top level. An object of
        // another class gets no node.
        TCMBaseClass target = FHostCombo->CustomPopupTargetClass();
        auto choosable = [target](TCMBase *o) { return !target || target->IsInstance(o); };
        QTreeWidgetItem *cloud = nullptr;
        QTreeWidgetItem *project = nullptr;
        QTreeWidgetItem *parent = root;
        for (int i = 0; i < FHostCombo->count(); ++i) {
            TCMBase *object = FHostCombo->ItemObject(i);
            // Items without an object go below the last heading that cannot be chosen, or to the
            // top level before there is one.
            if (!object) {
                MakeNode(parent, i, FHostCombo->itemText(i), nullptr);
            } else if (dynamic_cast<TCMCloud *>(object)) {
                cloud = MakeNode(root, i, QString(), object);
                // Forgetting the project keeps servers that follow the new cloud from landing
                // below a project of the previous one.
                project = nullptr;
                FFlat = false;
                if (!choosable(object))
                    parent = cloud;
            } else if (auto *asProject = dynamic_cast<TCMProject *>(object)) {
                // A project that is not of cloud type also ends the current cloud, so later
                // projects stay at the top level until the next cloud.
                const bool inCloud = cloud && asProject->FProjectType_Cache == ProjectTypeCloud;
                if (!inCloud)
                    cloud = nullptr;
                project = MakeNode(inCloud ? cloud : root, i, QString(), object);
                FFlat = false;
                if (!choosable(object))
                    parent = project;
            } else if (dynamic_cast<TCMServer *>(object)) {
                MakeNode(project ? project : root, i, QString(), object);
            }
        }
    }
    tree->setRootIsDecorated(!FFlat);
    tree->expandAll();
    ApplyNodeLook();
    FilterUpdated();
}

TVTFilterVisibleState TZelmoraComboBoxPopup::TextFilterQueryVisible(QTreeWidgetItem *ANode,
                                                                    const QString &AFilterTextUpper) const
{
    // While the text filter is ignored every node passes, even though the search box holds the
    // box's current text.
    if (AFilterTextUpper.isEmpty() || FIgnoreTextFilter)
        return tvfVisible;
    TCMBase *object = NodeObject(ANode);
    if (!object) {
        const QString text = ANode->text(0);
        if (text.isEmpty())
            return tvfVisible;
        return asciiUpper(text).contains(AFilterTextUpper) ? tvfVisible : tvfNotVisible;
    }
    // Headings never match by themselves, even if their name contains the typed text.
    if (!CanChoose(ANode))
        return tvfNotVisible;
    // The search looks at FName_Cache, whereas the row shows the display name if there is one.
    return asciiUpper(object->FName_Cache).contains(AFilterTextUpper) ? tvfVisible : tvfNotVisible;
}

TVTFilterVisibleState TZelmoraComboBoxPopup::CustomFilterQueryVisible(QTreeWidgetItem *ANode, bool AChildResult,
                                                                      bool &AExpanded) const
{
    AExpanded = false;
    TCMBase *object = NodeObject(ANode);
    if (auto *server = dynamic_cast<TCMServer *>(object)) {
        // The star filter decides before the hidden one, so a starred server stays in view even if
        // it is hidden.
        if (FIsFilteringStar)
            return server->FIsStarred_Cache ? tvfVisible : tvfNotVisible;
        // A hidden server is still listed while it is the selected object, so the current choice
        // does not drop out of the list.
        if (FIsFilteringHidden && server->FIsHidden_Cache)
            return FHostCombo->SelectedObject() == server ? tvfVisible : tvfNotVisible;
        return tvfVisible;
    }
    if (FIsFilteringStar && (dynamic_cast<TCMCloud *>(object) || dynamic_cast<TCMProject *>(object))) {
        // Shown, expanded, only above a visible child.
        AExpanded = AChildResult;
        return AChildResult ? tvfVisible : tvfNotVisible;
    }
    return tvfVisible;
}

void TZelmoraComboBoxPopup::FilterUpdated()
{
    FVTFrame->UseCustomFilter = true;
    FVTFrame->UseDefaultFilter = FIsFilteringHidden;
    // Expanding for a filter makes no sense while the text is ignored. The setting is switched off
    // for this one run and restored below.
    const bool autoExpand = FVTFrame->AutoExpandForFilter;
    if (FIgnoreTextFilter)
        FVTFrame->AutoExpandForFilter = false;
    FVTFrame->beTextFilter->setText(FSatellite->Edit->text());
    FVTFrame->beTextFilterChange();
    FVTFrame->AutoExpandForFilter = autoExpand;
    // The order matters: the position depends on the new height, and the selection on which nodes
    // the filter has hidden.
    AdjustPopupSize();
    AdjustPopupPosition();
    EnsureSelection();
}

void TZelmoraComboBoxPopup::IgnoreTextFilter()
{
    // Shows the full list, without marking matches, although the search box is filled. The first
    // edit by the user ends this state in SearchTextChanged.
    FIgnoreTextFilter = true;
    FVTFrame->VTree->UseHighlightedText = false;
    FilterUpdated();
}

void TZelmoraComboBoxPopup::SearchTextChanged()
{
    FIgnoreTextFilter = false;
    FVTFrame->VTree->UseHighlightedText = true;
    FVTFrame->beTextFilter->setText(FSatellite->Edit->text());
    FVTFrame->beTextFilterChange();
    AdjustPopupSize();
    AdjustPopupPosition();
    // Unlike FilterUpdated, typing leaves nothing selected. Return then closes the popup with the
    // typed text instead of choosing a node the user never picked.
    FVTFrame->VTree->clearSelection();
    FVTFrame->VTree->setCurrentItem(nullptr);
}

void TZelmoraComboBoxPopup::ToggleFilterStar()
{
    // FIsFilteringStar is the leading state. The button is checkable and changes by itself on a
    // click, so it is set again to stay in step.
    FIsFilteringStar = !FIsFilteringStar;
    if (FSatellite->StarButton)
        FSatellite->StarButton->setChecked(FIsFilteringStar);
    UpdateStarPicture();
    FilterUpdated();
}

void TZelmoraComboBoxPopup::AdjustPopupSize()
{
    const QScreen *screen = FHostCombo->screen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    QTreeWidget *tree = FVTFrame->VTree;
    int needed = 0;
    // Caps the measuring on very long lists at about 1000 nodes; wider rows after that no longer
    // count.
    int seen = 0;
    // Goes through hidden nodes too, so the width does not jump while the user types.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *parent, int level) {
        for (int i = 0; i < parent->childCount() && seen < 1000; ++i, ++seen) {
            QTreeWidgetItem *node = parent->child(i);
            // A model object's width counts its grey text and its star.
            int text = tree->fontMetrics().horizontalAdvance(node->text(0));
            int indent = 0;
            if (TCMBase *object = NodeObject(node)) {
                indent = (level + 1) * tree->indentation();
                text += tree->fontMetrics().horizontalAdvance(QLatin1Char(' ') + SecondaryText(object));
                if (auto *server = dynamic_cast<TCMServer *>(object); server && server->FIsStarred_Cache)
                    text += 16 + 2;
            }
            // An object on the second level with 14 pixels of indentation and 100 of text needs 16
            // + 28 + 100 + 8 + 16 = 168.
            needed = std::max(needed, 16 + indent + text + 8 + 16);
            walk(node, level + 1);
        }
    };
    walk(tree->invisibleRootItem(), 0);
    // Never narrower than the box, and at most half the screen unless the box itself is wider. The
    // inner maximum also keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    const int width = std::clamp(needed, FHostCombo->width(), std::max(FHostCombo->width(), work.width() / 2));
    int rows = Rows;
    // On a work area 300 high with a box of 24, 260 pixels remain. 13 rows would need 262, so 12
    // rows and a height of 242 are used.
    while (rows * RowHeight + 2 > work.height() - FHostCombo->height() - 16 && rows > 8)
        --rows;
    resize(width, rows * RowHeight + 2);
}

void TZelmoraComboBoxPopup::AdjustPopupPosition()
{
    const QScreen *screen = FHostCombo->screen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    const QPoint p = FHostCombo->mapToGlobal(QPoint(0, 0));
    const int h = FHostCombo->height();
    QWidget *parent = FHostCombo->parentWidget();
    // Strip and box have the same parent, so the box's geometry can be used unchanged.
    FSatellite->setGeometry(FHostCombo->geometry());
    FBarOnTop = true;
    // Below the box is preferred, then above. With a list 322 high and a work area from 0 to 1039,
    // a box 24 high at y = 500 gets it at 524, one at y = 800 gets it at 478.
    if (p.y() + h + height() < work.bottom()) {
        move(p.x(), p.y() + h);
    } else if (p.y() - height() > work.top()) {
        move(p.x(), p.y() - height());
        FBarOnTop = false;
    } else {
        // With room on neither side the list sits at the bottom of the work area and the strip
        // leaves the box to stand directly above it.
        move(p.x(), work.bottom() - height() - 8);
        const QPoint strip = parent ? parent->mapFromGlobal(QPoint(p.x(), y() - h)) : QPoint(p.x(), y() - h);
        FSatellite->setGeometry(QRect(strip, FHostCombo->size()));
    }
    // Each placement starts the grace time anew, also after a filter change, when other rows may
    // have come under a resting mouse.
    FPopupShowTick.start();
}

bool TZelmoraComboBoxPopup::WithinOpeningGrace() const
{
    return FPopupShowTick.isValid() && FPopupShowTick.elapsed() < GraceMilliseconds;
}

void TZelmoraComboBoxPopup::ShowPopup()
{
    if (isVisible())
        return;
    show();
    FSatellite->show();
    FSatellite->raise();
    // The whole application is watched only while the popup is shown, which is how presses in
    // other widgets are noticed. Close takes the filter off again.
    qApp->installEventFilter(this);
}

void TZelmoraComboBoxPopup::Open(bool AApplyTextFilter)
{
    // With AApplyTextFilter the list opens already filtered by the box's text, and the selection
    // in its edit is carried over. Without it the full list opens with the current item selected.
    resize(FHostCombo->width(), height());
    ApplyNodeLook();
    // The strip lives outside the popup: its search box and star follow the
    // theme here, the strip itself keeps the highlight colour as its frame.
    const bool dark = IsDarkThemeActive();
    ApplyThemeToControl(FSatellite->Edit, dark);
    if (FSatellite->StarButton)
        ApplyThemeToControl(FSatellite->StarButton, dark);
    AdjustPopupSize();
    AdjustPopupPosition();
    ShowPopup();
    QLineEdit *search = FSatellite->Edit;
    // Comes after ShowPopup, since a hidden edit cannot take the focus.
    search->setFocus();
    if (AApplyTextFilter) {
        const QLineEdit *edit = FHostCombo->lineEdit();
        search->setText(FHostCombo->currentText());
        if (edit)
            search->setSelection(edit->selectionStart(), edit->selectedText().size());
        SearchTextChanged();
        FVTFrame->VTree->scrollToTop();
        return;
    }
    // Filled before IgnoreTextFilter, which copies this text into the frame's filter. Selecting
    // all lets the first key typed replace it.
    search->setText(FHostCombo->currentText());
    search->selectAll();
    IgnoreTextFilter();
    // With no current item the list starts at its top, and EnsureSelection looks for a first node
    // to select.
    if (FHostCombo->currentIndex() < 0) {
        FVTFrame->VTree->clearSelection();
        FVTFrame->VTree->setCurrentItem(nullptr);
        FVTFrame->VTree->scrollToTop();
        EnsureSelection();
    } else {
        SetSelectedNode(FHostCombo->currentIndex());
    }
}

void TZelmoraComboBoxPopup::Close()
{
    // The popup is hidden before the strip. When the search edit then loses the focus, isVisible
    // is already false and eventFilter does not call Dismiss a second time.
    qApp->removeEventFilter(this);
    hide();
    FSatellite->hide();
    if (FHostCombo->focusPolicy() != Qt::NoFocus)
        FHostCombo->setFocus();
}

void TZelmoraComboBoxPopup::Dismiss()
{
    if (!isVisible())
        return;
    // Text and selection are read before Close, which moves the focus back to the box. They are
    // written back afterwards, and only if the box has an edit.
    const QLineEdit *search = FSatellite->Edit;
    const QString text = search->text();
    const int start = search->selectionStart();
    const int length = int(search->selectedText().size());
    Close();
    if (FHostCombo->isEditable()) {
        FHostCombo->setEditText(text);
        // selectionStart is -1 when nothing was selected, and then there is nothing to restore.
        if (QLineEdit *edit = FHostCombo->lineEdit(); edit && start >= 0)
            edit->setSelection(start, length);
    }
}

void TZelmoraComboBoxPopup::ApplySelection(QTreeWidgetItem *ANode)
{
    QTreeWidgetItem *node = ANode ? ANode : FVTFrame->VTree->currentItem();
    // A heading cannot be chosen, and the popup stays open when one is clicked.
    if (!node || !CanChoose(node))
        return;
    // The popup is gone before the box reacts to the choice. Close is used instead of Dismiss so
    // that the typed text does not get into the edit.
    Close();
    FHostCombo->ChooseFromCustomPopup(NodeIndex(node));
}

void TZelmoraComboBoxPopup::HandleReturn()
{
    QTreeWidgetItem *node = FVTFrame->VTree->currentItem();
    // The current node may be unselected or hidden by the filter, and in both cases Return counts
    // as not choosing anything.
    if (node && node->isSelected() && !node->isHidden())
        ApplySelection(node);
    else
        Dismiss();
}

QTreeWidgetItem *TZelmoraComboBoxPopup::GetNextValidNode(QTreeWidgetItem *ANode, bool AReverse) const
{
    QTreeWidget *tree = FVTFrame->VTree;
    // Without a start node the forward search begins with the first top-level node itself, while
    // the backward search finds nothing. With one, the search starts at its neighbour.
    QTreeWidgetItem *node = ANode ? (AReverse ? tree->itemAbove(ANode) : tree->itemBelow(ANode))
                                  : (AReverse ? nullptr : tree->topLevelItem(0));
    while (node && (node->isHidden() || !CanChoose(node)))
        node = AReverse ? tree->itemAbove(node) : tree->itemBelow(node);
    return node;
}

void TZelmoraComboBoxPopup::EnsureSelection()
{
    QTreeWidget *tree = FVTFrame->VTree;
    QTreeWidgetItem *current = tree->currentItem();
    // A selection that is still visible is kept, so a filter change does not move it.
    if (current && current->isSelected() && !current->isHidden())
        return;
    QTreeWidgetItem *first = GetNextValidNode(nullptr, false);
    if (first && first->isHidden())
        first = nullptr;
    if (first) {
        tree->setCurrentItem(first);
        first->setSelected(true);
    } else {
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
    }
}

void TZelmoraComboBoxPopup::SetSelectedNode(int AIndex)
{
    QTreeWidget *tree = FVTFrame->VTree;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (NodeIndex(*it) == AIndex) {
            tree->setCurrentItem(*it);
            (*it)->setSelected(true);
            tree->scrollToItem(*it, QAbstractItemView::PositionAtTop);
            return;
        }
}

void TZelmoraComboBoxPopup::MoveSelection(bool AReverse, int ASteps)
{
    QTreeWidget *tree = FVTFrame->VTree;
    QTreeWidgetItem *node = tree->currentItem();
    // Headings and hidden nodes do not count as steps. If the nodes run out, the last one reached
    // is taken, so a page down with five choices left ends on the fifth.
    for (int i = 0; i < ASteps; ++i) {
        QTreeWidgetItem *next = GetNextValidNode(node, AReverse);
        if (!next) {
            // Already at the first choice: scrolling up brings the headings above it into view.
            if (AReverse && i == 0)
                tree->scrollToTop();
            break;
        }
        node = next;
    }
    if (node && node != tree->currentItem()) {
        tree->setCurrentItem(node);
        node->setSelected(true);
        tree->scrollToItem(node);
    }
}

bool TZelmoraComboBoxPopup::SearchKeyDown(QKeyEvent *AEvent)
{
    const bool alt = AEvent->modifiers() & Qt::AltModifier;
    // One row less than fits, so a row of the old page stays in sight: a viewport of 320 gives 15
    // steps. A very low one still moves by 1.
    const int page = std::max(1, FVTFrame->VTree->viewport()->height() / RowHeight - 1);
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        HandleReturn();
        return true;
    case Qt::Key_Down:
        MoveSelection(false, 1);
        return true;
    case Qt::Key_PageDown:
        MoveSelection(false, page);
        return true;
    case Qt::Key_PageUp:
        MoveSelection(true, page);
        return true;
    case Qt::Key_Up:
        if (alt)
            Dismiss();
        else
            MoveSelection(true, 1);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        Dismiss();
        return true;
    default:
        // All other keys go on to the search edit as normal typing.
        return false;
    }
}

bool TZelmoraComboBoxPopup::Owns(QWidget *AWidget) const
{
    // Follows the parents up, so any child of the list window or the strip counts as the popup's
    // own.
    for (QWidget *w = AWidget; w; w = w->parentWidget())
        if (w == this || w == FSatellite)
            return true;
    return false;
}

bool TZelmoraComboBoxPopup::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    QTreeWidget *tree = FVTFrame->VTree;
    if (!FSatellite)
        return TBaseForm::eventFilter(AWatched, AEvent);
    if (AWatched == FSatellite->StarButton) {
        switch (AEvent->type()) {
        case QEvent::Enter: FStarHover = true; break;
        // Leaving also ends the pressed look, since the button may be released outside the star.
        case QEvent::Leave: FStarHover = false; FStarDown = false; break;
        case QEvent::MouseButtonPress: FStarDown = true; break;
        case QEvent::MouseButtonRelease: FStarDown = false; FStarHover = true; break;
        default: return TBaseForm::eventFilter(AWatched, AEvent);
        }
        UpdateStarPicture();
    } else if (AWatched == FSatellite->Edit) {
        if (AEvent->type() == QEvent::KeyPress && isVisible() && SearchKeyDown(static_cast<QKeyEvent *>(AEvent)))
            return true;
        // Focus moving elsewhere in the window closes the popup; a change of
        // the active window is left to the outside-press check.
        const auto reason = AEvent->type() == QEvent::FocusOut ? static_cast<QFocusEvent *>(AEvent)->reason()
                                                                : Qt::OtherFocusReason;
        // A focus change caused by a popup, such as the edit's context menu, or by switching
        // windows does not close the list.
        if (AEvent->type() == QEvent::FocusOut && isVisible() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason && !Owns(QApplication::focusWidget()))
            Dismiss();
    } else if (AWatched == tree->viewport()) {
        // The cast is valid only for mouse events, so the pointer must not be used outside the
        // mouse cases below.
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        switch (AEvent->type()) {
        case QEvent::MouseMove:
            // The selection follows the mouse only after the grace time and with no button held,
            // so a list opening under the pointer keeps its selection.
            if (!WithinOpeningGrace() && mouse->buttons() == Qt::NoButton) {
                QTreeWidgetItem *node = tree->itemAt(mouse->position().toPoint());
                if (node && CanChoose(node) && node != tree->currentItem()) {
                    tree->setCurrentItem(node);
                    node->setSelected(true);
                }
            }
            break;
        case QEvent::MouseButtonPress: {
            QTreeWidgetItem *node = tree->itemAt(mouse->position().toPoint());
            // A press left of the item's rectangle is on the expander and is passed on to the
            // tree.
            FIsExpanderClick = node && mouse->position().x() < tree->visualItemRect(node).left();
            if (!FIsExpanderClick)
                return true; // the node is chosen on release
            break;
        }
        case QEvent::MouseButtonRelease: {
            if (FIsExpanderClick) {
                FIsExpanderClick = false;
                break;
            }
            if (WithinOpeningGrace())
                return true;
            if (QTreeWidgetItem *node = tree->itemAt(mouse->position().toPoint()))
                ApplySelection(node);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // Restarting the grace time keeps the release that ends the double click from choosing
            // a node.
            FPopupShowTick.start();
            return true;
        default:
            break;
        }
    } else if (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::NonClientAreaMouseButtonPress) {
        // Any press outside popup and strip closes the popup.
        auto *widget = qobject_cast<QWidget *>(AWatched);
        // The press is not swallowed, so the widget that was clicked still receives it after the
        // popup has closed.
        if (widget && isVisible() && !Owns(widget))
            Dismiss();
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}
