/*
 * Fills the hover window with panels for parse issues and identifiers and turns clicks in them
 * into editor events. Set-up runs from top to bottom, with parts placed from the geometry of those
 * above them, and ends by fixing the panel's height. Colours are picked during set-up, so the dark
 * theme has to be chosen first; an identifier panel that should open with its DDL also needs its
 * event handler by then. Clicks on paths and on the AI link are raised later from the event loop,
 * while a DDL request goes straight to the handler and is answered through a shared callback.
 */
#include "EEHoverInfoPanels.h"

#include "ApplyEditorOptions.h"
#include "BaseForm.h"
#include "DarkTheme.h"
#include "EEAutoCompleteMemo.h"
#include "EEHoverInfoMainPanel.h"
#include "EEMemo.h"
#include "ImageCollections.h"
#include "ImageLabel.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "libkor.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

using namespace libkorInterface;

namespace {

// TColor keeps blue in the high byte and red in the low one, so 0xFF9200 is a blue, not an orange.
constexpr TColor LinkColor = 0xFF9200; // RGB(0, 146, 255)
// Widths at 96 pixels per inch, scaled before use: at 144 they become 690 and 1200. The narrow one
// is where a panel starts; the wide one caps its growth and is the width of a panel with its DDL
// open.
constexpr int NarrowWidth = 460;
constexpr int WideWidth = 800;

} // namespace

// The shared list names some of the panels' icons after the objects they
// stand for; those without a picture there show none.
int HoverImageIndex(const QString &name)
{
    static const QHash<QString, QString> pictures{
        {QStringLiteral("OV_Information"), QStringLiteral("Information")},
        {QStringLiteral("OV_Database_On"), QStringLiteral("Object_Database")},
        {QStringLiteral("OV_Schema_On"), QStringLiteral("Object_Schema")},
        {QStringLiteral("OV_Table"), QStringLiteral("Object_Table")},
        {QStringLiteral("OV_View"), QStringLiteral("Object_View")},
        {QStringLiteral("OV_Materialized_View"), QStringLiteral("Object_Materialized_View")},
        {QStringLiteral("OV_Field"), QStringLiteral("Field")},
    };
    const TImageCollection *images = ImageCollection16x16();
    // The name itself is tried first, so a picture stored under OV_Table would win over
    // Object_Table from the table above.
    const int own = images->IndexOf(name);
    return own >= 0 ? own : images->IndexOf(pictures.value(name));
}

namespace {

QString fromUtf8(const char *text) { return QString::fromUtf8(text ? text : ""); }

// 96 pixels per inch count as 1.0, so 144 give 1.5; without an editor nothing is scaled.
double scaleOf(const TEEAutoCompleteMemo *memo) { return memo ? memo->CurrentPPI() / 96.0 : 1.0; }

void showIcon(QWidget *source, QLabel *image, const QString &name)
{
    const int index = HoverImageIndex(name);
    // With no picture found the label stays blank, but the callers still reserve its square, so
    // the text beside it does not shift.
    if (index >= 0)
        LoadImageFromImageList(il16x16, source, image, index, true);
}

// Clicks of the panels reach the handler after the click itself is done.
void raiseLater(const TEEEventsHandler &handler, TEEAutoCompleteMemo *memo, TEEEvent event,
                std::function<void(const std::function<void(void *)> &)> withData)
{
    // The click may lead to the window being closed and its panels destroyed before the event
    // runs. The closure therefore holds its own copy of the handler and a guarded pointer to the
    // editor, and it is posted to qApp, so it runs whether or not the panel still exists.
    QPointer<TEEAutoCompleteMemo> target(memo);
    QTimer::singleShot(0, qApp, [handler, target, event, withData = std::move(withData)] {
        // The handler belongs to the editor: nothing once the editor is gone.
        if (!handler || !target)
            return;
        // The event's data belongs to withData, which passes its address on. The pointer is good
        // during the handler's call; a handler that needs the data afterwards has to copy it.
        withData([&](void *data) { handler(target.data(), event, data); });
    });
}

} // namespace

THoverLevelStyle HoverLevelStyle(qint32 Level, bool Dark)
{
    // Colours are in blue, green, red order: the light background of level 1, 0xCDF5FF, is red
    // 255, green 245, blue 205, a pale yellow, and that of level 2, 0xE6E1FF, a pale pink.
    switch (Level) {
    case 1: return {QStringLiteral("OV_Warning"), Dark ? 0x32464Bu : 0xCDF5FFu, Dark ? 0x37697Du : 0x73D7FFu};
    case 2: return {QStringLiteral("OV_Error"), Dark ? 0x37324Bu : 0xE6E1FFu, Dark ? 0x4B4173u : 0xC8B9FFu};
    default: return {QStringLiteral("OV_Information"), Dark ? 0x303030u : 0xFAFAFAu, Dark ? 0x4B4B4Bu : 0xD7D7D7u};
    }
}

THoverIdentifierType HoverIdentifierType(const QByteArray &TypeText, TCCConnType ConnType)
{
    // For these systems a schema is presented as a database, with the database icon and caption.
    // The comparisons below are exact, so a type text in another case or with extra spaces matches
    // none of them.
    const bool databaseStyle =
        ConnType == ccMYSQL || ConnType == ccSQLITE || ConnType == ccMARIADB || ConnType == ccMONGODB ||
        ConnType == ccREDIS;
    if (TypeText == "CATALOG ID")
        return {QStringLiteral("OV_Database_On"), Localization::rsHoverCatalog};
    if (TypeText == "SCHEMA ID")
        return databaseStyle ? THoverIdentifierType{QStringLiteral("OV_Database_On"), Localization::rsDatabase}
                             : THoverIdentifierType{QStringLiteral("OV_Schema_On"), Localization::rsSchema};
    if (TypeText == "ENTITY LEVEL ID" || TypeText == "TABLE ID")
        return {QStringLiteral("OV_Table"), Localization::rsTable};
    if (TypeText == "VIEW ID")
        return {QStringLiteral("OV_View"), Localization::rsView};
    if (TypeText == "MATERIALIZED VIEW ID")
        return {QStringLiteral("OV_Materialized_View"), Localization::rsMaterializedView};
    if (TypeText == "COLUMN ID")
        return {QStringLiteral("OV_Field"), Localization::rsField};
    if (TypeText == "ALIAS")
        return {QStringLiteral("OV_Alias"), Localization::rsAlias};
    return {};
}

bool HoverShowsDDLLink(TCMObjectType ObjectType, TCCConnType ConnType)
{
    // The test relies on the schema kinds standing next to each other in the enumeration. A schema
    // kind added outside this range would count as an ordinary object and show the link for all
    // connection types.
    const bool schema = ObjectType >= Schema_CONCEPTUAL && ObjectType <= Schema_UNKNOWN;
    if (!schema)
        return true;
    return ConnType == ccMYSQL || ConnType == ccPGSQL || ConnType == ccMSSQL || ConnType == ccMARIADB ||
           ConnType == ccSNOWFLAKE;
}

// ---- Measuring

int MeasureWrappedLabelHeight(const QLabel *Label)
{
    // The height of 0 is no limit: boundingRect wraps at the given width and reports how far down
    // the text runs. The label needs its final width, font and text before this is called.
    const QFontMetrics metrics(Label->font());
    return metrics.boundingRect(QRect(0, 0, Label->width(), 0), Qt::TextWordWrap, Label->text()).height();
}

int MeasureMemoTextWidth(const QPlainTextEdit *Memo)
{
    // Without the word-wrap flag lines break at the text's own newlines, so the result is the
    // width of the longest line.
    const QFontMetrics metrics(Memo->font());
    return metrics.boundingRect(QRect(), 0, Memo->toPlainText()).width();
}

int MeasureWrappedMemoHeight(const QPlainTextEdit *Memo)
{
    // Wraps at the memo's present width, so the width has to be set before measuring.
    const QFontMetrics metrics(Memo->font());
    return metrics.boundingRect(QRect(0, 0, Memo->width(), 0), Qt::TextWordWrap, Memo->toPlainText()).height();
}

int MeasureMemoLinesHeight(const QPlainTextEdit *Memo, int Lines)
{
    const QFontMetrics metrics(Memo->font());
    const int lineHeight = metrics.height() + metrics.leading();
    // The difference between memo and viewport is what the frame takes, and it is added to the
    // lines: ten lines of 16 pixels with no such difference give 160.
    return Lines * lineHeight + (Memo->height() - Memo->viewport()->height());
}

// ---- Issue panel

TEEHoverInfoIssuePanel::TEEHoverInfoIssuePanel(QObject *AOwner, QWidget *AParent, TEEAutoCompleteMemo *AEEMemo)
    : QFrame(AParent), FEEMemo(AEEMemo)
{
    // AOwner plays no part in the panel's lifetime: AParent, as the Qt parent, deletes it.
    Q_UNUSED(AOwner);
    FCopyTimer = new QTimer(this);
    FCopyTimer->setInterval(2000);
    connect(FCopyTimer, &QTimer::timeout, this, &TEEHoverInfoIssuePanel::OnCopyTimer);
    FImage = new QLabel(this);
    FMessageLabel = new QLabel(this);
    FInfoLabel = new QLabel(this);
    FCopyLabel = new TImageLabel(this, this);
    FFixWithAILabel = new TImageLabel(this, this);
}

// Each control is placed from the finished geometry of an earlier one, so text, font and size have
// to be set before the next control is positioned. The dark theme is read here and a later change
// does not recolour the panel.
void TEEHoverInfoIssuePanel::SetupControls(const TEEIssue &Issue)
{
    const double scale = scaleOf(FEEMemo);
    auto s = [scale](int value) { return qRound(value * scale); };
    // Kept for the AI link: its event names the whole statement, while the info line below shows
    // the issue's own place and length.
    FStatementStart = Issue.statementStart;
    FStatementLength = Issue.statementLength;
    setFrameShape(QFrame::NoFrame);
    setFixedWidth(s(NarrowWidth));

    const THoverLevelStyle style = HoverLevelStyle(Issue.level, FDarkTheme);
    FIconName = style.Icon;
    showIcon(this, FImage, style.Icon);
    SetControlColor(this, style.Background);
    // The window has one border for all its panels, so with several issues the panel set up last
    // decides its colour. Under another kind of parent this step is skipped.
    if (auto *window = qobject_cast<TEEHoverInfoMainPanel *>(parentWidget()))
        window->SetBorderColor(style.Border);
    FImage->setGeometry(s(16), s(16), s(16), s(16));

    FMessageLabel->setWordWrap(true);
    FMessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // right() is the last pixel covered, hence the + 1. At 96 pixels per inch the icon ends at 32,
    // the text starts at 40 and is 460 - 40 - 16 = 404 wide.
    const int left = FImage->geometry().right() + 1 + s(8);
    FMessageLabel->move(left, FImage->y());
    FMessageLabel->setFixedWidth(width() - left - s(16));
    FMessageLabel->setText(fromUtf8(Issue.msg_tmp));
    // Measured after the width and the text are set, since both decide where the lines break. The
    // info line and the links below follow from this height.
    FMessageLabel->setFixedHeight(MeasureWrappedLabelHeight(FMessageLabel));
    SetControlFontColor(FMessageLabel, FDarkTheme ? 0xF0F0F0 : clWindowText);

    // Line and column are raised by one for display; without an editor both read 1.
    const qint64 line = FEEMemo ? FEEMemo->GetLineOfPos(Issue.start) + 1 : 1;
    const qint64 column = FEEMemo ? FEEMemo->GetColumn(Issue.start) + 1 : 1;
    FInfoLabel->setText(QStringLiteral("[ln:%1 col:%2 len:%3]").arg(line).arg(column).arg(Issue.length));
    SetControlFontColor(FInfoLabel, 0x888888);
    FInfoLabel->adjustSize();
    FInfoLabel->move(left, FMessageLabel->geometry().bottom() + 1 + s(8));

    FCopyLabel->SetImageFromResource(this, QStringLiteral("BTN_COPY_TO_CLIPBOARD"));
    FCopyLabel->SetCaption(Localization::rsHoverCopy);
    FCopyLabel->SetCaptionColor(ColorToQColor(LinkColor));
    FCopyLabel->SetOnLinkClicked([this](TImageLabel *) { OnCopyLabelClicked(); });
    FCopyLabel->move(FImage->x(), FInfoLabel->geometry().bottom() + 1 + s(12));

    // The icon is optional; the link works with its caption alone.
    if (const int ai = HoverImageIndex(QStringLiteral("TB_AI")); ai >= 0)
        FFixWithAILabel->SetImageFromList(il16x16, this, ai);
    FFixWithAILabel->SetCaption(Localization::rsHoverFixWithAI);
    FFixWithAILabel->SetCaptionColor(ColorToQColor(LinkColor));
    FFixWithAILabel->SetOnLinkClicked([this](TImageLabel *) { OnFixWithAI(); });
    FFixWithAILabel->move(FCopyLabel->geometry().right() + 1 + s(12), FCopyLabel->y());
    // Whether the link shows depends on the editor's EventsHandler, but a click goes through the
    // panel's own EventHandler, so the two have to be set together.
    FFixWithAILabel->setVisible(ZelmoraOptions.AIAssistantShow && FEEMemo && FEEMemo->EventsHandler);

    setFixedHeight(FCopyLabel->geometry().bottom() + 1 + s(16));
}

void TEEHoverInfoIssuePanel::OnCopyLabelClicked()
{
    QApplication::clipboard()->setText(FMessageLabel->text());
    FCopyLabel->SetImageFromResource(this, QStringLiteral("BTN_COPIED"));
    // Starting a running timer begins its interval anew, so a second click within the two seconds
    // keeps the copied picture for another two.
    FCopyTimer->start();
}

void TEEHoverInfoIssuePanel::OnCopyTimer()
{
    // The timer repeats by default; stopping it here makes it fire once for a click.
    FCopyTimer->stop();
    FCopyLabel->SetImageFromResource(this, QStringLiteral("BTN_COPY_TO_CLIPBOARD"));
}

void TEEHoverInfoIssuePanel::OnFixWithAI()
{
    if (!EventHandler)
        return;
    // The message is copied now, because the label may be gone when the event is raised. The
    // closure shares the record and so keeps it alive until the handler has returned.
    auto data = std::make_shared<TEEEventFixWithAI>(
        TEEEventFixWithAI{FMessageLabel->text(), FStatementStart, FStatementLength});
    raiseLater(EventHandler, FEEMemo, eeFixWithAIClicked,
               [data](const std::function<void(void *)> &raise) { raise(data.get()); });
}

// ---- Identifier panel

TEEHoverInfoIdentifierPanel::TEEHoverInfoIdentifierPanel(QObject *AOwner, QWidget *AParent,
                                                         TEEAutoCompleteMemo *AEEMemo)
    : QFrame(AParent), FEEMemo(AEEMemo)
{
    Q_UNUSED(AOwner);
    FImage = new QLabel(this);
    FNameLabel = new QLabel(this);
    FTypeLabel = new QLabel(this);
    FCommentMemo = new QPlainTextEdit(this);
    FDDLLabel = new TImageLabel(this, this);
    FDDLPanel = new QFrame(this);
    // As a child of the DDL panel the loading text appears and disappears with it. The DDL editor
    // is not made here but in SetupDDL, so FDDLMemo stays null for an identifier without path
    // references.
    FDDLLoading = new QLabel(FDDLPanel);
}

int TEEHoverInfoIdentifierPanel::Scaled(int Value) const { return qRound(Value * scaleOf(FEEMemo)); }

void TEEHoverInfoIdentifierPanel::UpdateSuggestedWidth(const QWidget *Control)
{
    // The width can grow but not shrink: a control that ends at 600 asks for 616 at 96 pixels per
    // inch, and one that ends at 900 is held to 800. SetupControls sets it back to the narrow
    // width.
    FSuggestedWidth = qMax(FSuggestedWidth, Control->geometry().right() + 1 + Scaled(16));
    FSuggestedWidth = qMin(FSuggestedWidth, Scaled(WideWidth));
}

// The parts are set up in turn, each taking the top it may use and returning the top for the next;
// a part with nothing to show returns it unchanged. Meant for one call per panel, since path
// labels and the DDL editor are created anew and added to what is there.
void TEEHoverInfoIdentifierPanel::SetupControls(const TEEIdentifier &Identifier, bool DDLExpanded)
{
    FSuggestedWidth = Scaled(NarrowWidth);
    setFrameShape(QFrame::NoFrame);
    setFixedWidth(FSuggestedWidth);
    SetControlColor(this, FDarkTheme ? 0x303030 : 0xFAFAFA);
    if (auto *window = qobject_cast<TEEHoverInfoMainPanel *>(parentWidget()))
        window->SetBorderColor(FDarkTheme ? 0x4B4B4B : 0xD7D7D7);

    // The connection type comes from the editor's scope, if the editor has a way to ask for it. It
    // decides whether a schema is captioned as a database.
    const TCCConnType connType =
        FEEMemo && FEEMemo->ScopeConnType ? FEEMemo->ScopeConnType(FEEMemo->ScopeHolderHandle()) : ccUnknown;
    const THoverIdentifierType type = HoverIdentifierType(QByteArray(Identifier.type_tmp ? Identifier.type_tmp : ""),
                                                          connType);
    FIconName = type.Icon;
    FImage->setGeometry(Scaled(16), Scaled(16), Scaled(16), Scaled(16));
    showIcon(this, FImage, type.Icon);
    int y = SetupTitle(Identifier, type);
    y = SetupComment(fromUtf8(Identifier.comment_tmp), y);
    y = SetupPath(Identifier, connType, y);
    y = SetupDDL(Identifier, connType, y);

    // The final width is known after all parts have had their say in UpdateSuggestedWidth, so it
    // is fixed here a second time.
    setFixedWidth(FSuggestedWidth);
    setFixedHeight(y);
    // isHidden() tells whether the link itself was hidden; isVisible() would also be false while
    // the window has not been shown yet. The DDL panel starts hidden, so this call expands it,
    // provided EventHandler is set.
    if (DDLExpanded && !FDDLLabel->isHidden())
        OnDDLLabelClicked(FDDLLabel);
}

// The name in bold and its kind after it; gives the top of what follows.
int TEEHoverInfoIdentifierPanel::SetupTitle(const TEEIdentifier &Identifier, const THoverIdentifierType &type)
{
    QFont bold = FNameLabel->font();
    bold.setBold(true);
    FNameLabel->setFont(bold);
    FNameLabel->setText(fromUtf8(Identifier.name_tmp));
    // Sized after the bold font is set, as bold text is wider and the type label is placed at this
    // label's right edge.
    FNameLabel->adjustSize();
    FNameLabel->move(FImage->geometry().right() + 1 + Scaled(8), FImage->y());
    SetControlFontColor(FNameLabel, FDarkTheme ? 0xF0F0F0 : clWindowText);
    const int y = FNameLabel->geometry().bottom() + 1 + Scaled(12);
    UpdateSuggestedWidth(FNameLabel);

    FTypeLabel->setText(QStringLiteral(" - ") + type.Caption);
    FTypeLabel->adjustSize();
    FTypeLabel->move(FNameLabel->geometry().right() + 1, FImage->y());
    SetControlFontColor(FTypeLabel, FDarkTheme ? 0x909090 : clGrayText);
    UpdateSuggestedWidth(FTypeLabel);
    return y;
}

// The identifier's comment under the name, wrapped past the wide width and at
// most ten lines high; gives the top of what follows.
int TEEHoverInfoIdentifierPanel::SetupComment(const QString &comment, int y)
{
    if (!comment.isEmpty()) {
        FCommentMemo->setReadOnly(true);
        FCommentMemo->setFrameShape(QFrame::NoFrame);
        FCommentMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
        FCommentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FCommentMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With the default margin the text would take more room than the font metrics report, and
        // the measured sizes below would be too small.
        FCommentMemo->document()->setDocumentMargin(0);
        SetControlColor(FCommentMemo, FDarkTheme ? 0x303030 : 0xFAFAFA);
        SetControlColor(FCommentMemo->viewport(), FDarkTheme ? 0x303030 : 0xFAFAFA);
        SetControlFontColor(FCommentMemo, FDarkTheme ? 0x909090 : clGrayText);
        const int left = FImage->geometry().right() + 1 + Scaled(8);
        FCommentMemo->setPlainText(comment);
        // The memo takes its longest line plus some slack, or the room up to the right margin if
        // that is more. At 96 pixels per inch, with the narrow width and text starting at 40, a
        // line of 300 gives 404. A line of 1000 would need 40 + 1008 + 16, more than 800, so the
        // memo wraps at 744.
        int width = qMax(MeasureMemoTextWidth(FCommentMemo) + Scaled(8), FSuggestedWidth - FNameLabel->x() - Scaled(16));
        if (left + width + Scaled(16) > Scaled(WideWidth)) {
            width = Scaled(WideWidth) - left - Scaled(16);
            FCommentMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        }
        // The height of 100 is provisional. The width has to be in place for the wrapped
        // measurement, and the real height replaces the 100 a few lines on.
        FCommentMemo->setGeometry(left, FNameLabel->geometry().bottom() + 1 + Scaled(8), width, 100);
        int height = MeasureWrappedMemoHeight(FCommentMemo) + (FCommentMemo->height() - FCommentMemo->viewport()->height());
        const int most = MeasureMemoLinesHeight(FCommentMemo, 10);
        // The scroll bar is switched on just for a comment that is cut off; shorter ones show in
        // full without it.
        if (height > most) {
            height = most;
            FCommentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        FCommentMemo->setFixedHeight(height);
        FCommentMemo->show();
        y = FCommentMemo->geometry().bottom() + 1 + Scaled(12);
        UpdateSuggestedWidth(FCommentMemo);
    } else {
        FCommentMemo->hide();
    }
    return y;
}

// The path to the object, one label per element with slashes between; gives
// the top of what follows.
int TEEHoverInfoIdentifierPanel::SetupPath(const TEEIdentifier &Identifier, TCCConnType connType, int y)
{
    int x = FNameLabel->x();
    TImageLabel *last = nullptr;
    for (std::int64_t i = 0; i < Identifier.pathCount; ++i) {
        // A slash goes before each element except the first, so the path neither starts nor ends
        // with one.
        if (last) {
            auto *slash = new QLabel(QStringLiteral("/"), this);
            SetControlFontColor(slash, 0x888888);
            slash->adjustSize();
            slash->move(x, y);
            x += slash->width() + Scaled(6);
        }
        auto *element = new TImageLabel(this, this);
        // The arrays for names, types and references may each be missing; the element is still
        // made, with what there is.
        element->SetCaption(fromUtf8(Identifier.pathNames_tmp ? Identifier.pathNames_tmp[i] : nullptr));
        const THoverIdentifierType elementType = HoverIdentifierType(
            QByteArray(Identifier.pathTypes_tmp && Identifier.pathTypes_tmp[i] ? Identifier.pathTypes_tmp[i] : ""),
            connType);
        if (const int index = HoverImageIndex(elementType.Icon); index >= 0)
            element->SetImageFromList(il16x16, this, index);
        // The label carries the object's handle, which OnPathLabelClicked reads back when it is
        // clicked.
        element->Tag = Identifier.pathRefs ? Identifier.pathRefs[i] : nullptr;
        if (FPanelStyles.testFlag(hipsPathLabelClickable))
            element->SetOnLinkClicked([this](TImageLabel *sender) { OnPathLabelClicked(sender); });
        element->move(x, y);
        x += element->width() + Scaled(6);
        FPathLabels.append(element);
        last = element;
    }
    if (last) {
        // The elements stand on one line from left to right, so the last one alone gives both the
        // path's lower edge and the width it asks for.
        y = last->geometry().bottom() + 1 + Scaled(12);
        UpdateSuggestedWidth(last);
    }
    return y;
}

// The DDL link and the hidden panel its editor opens in, for an object the path
// names; gives the top of what follows.
int TEEHoverInfoIdentifierPanel::SetupDDL(const TEEIdentifier &Identifier, TCCConnType connType, int y)
{
    if (Identifier.pathCount > 0 && Identifier.pathRefs) {
        // The last element of the path is the object whose DDL is asked for; those before it hold
        // it.
        FObjectHandle = Identifier.pathRefs[Identifier.pathCount - 1];
        FIdentStartPos = Identifier.start;
        FDDLLabel->SetBold(true);
        FDDLLabel->SetImageFromResource(this, QStringLiteral("ARROW_COLLAPSE"));
        FDDLLabel->SetCaption(Localization::rsHoverDDL);
        FDDLLabel->SetOnLinkClicked([this](TImageLabel *sender) { OnDDLLabelClicked(sender); });
        FDDLLabel->move(FImage->x(), y);
        // The library's functions are reached through pointers that may be unset, so they are
        // checked before the call.
        const TCMObjectType objectType = FObjectHandle && kor::objectGetType
                                             ? static_cast<TCMObjectType>(kor::objectGetType(FObjectHandle))
                                             : TCMObjectType(0);
        // The object's own connection type comes first; that of the editor's scope stands in when
        // it cannot be asked.
        const TCCConnType objectConnType = FObjectHandle && kor::objectGetConnType
                                               ? static_cast<TCCConnType>(kor::objectGetConnType(FObjectHandle))
                                               : connType;
        FDDLLabel->setVisible(HoverShowsDDLLink(objectType, objectConnType));

        // The panel is placed even though it is hidden: OnDDLLabelClicked reads its position and
        // height to work out the expanded size.
        FDDLPanel->move(FDDLLabel->x(), FDDLLabel->geometry().bottom() + 1 + Scaled(12));
        // Leaves the same margin on the right as on the left: 460 - 2 * 16 = 428 at 96 pixels per
        // inch. It is computed again whenever the DDL opens or closes, because the panel's width
        // changes.
        FDDLPanel->resize(width() - 2 * FDDLPanel->x(), Scaled(300));
        SetControlColor(FDDLPanel, FDarkTheme ? 0x282828 : clWindow);
        FDDLPanel->setFrameShape(QFrame::NoFrame);
        FDDLLoading->setText(Localization::rsHoverLoading + QStringLiteral("..."));
        QFont loadingFont = FDDLLoading->font();
        loadingFont.setPointSize(10);
        FDDLLoading->setFont(loadingFont);
        SetControlFontColor(FDDLLoading, FDarkTheme ? 0xB0B0B0 : 0xACACAC);
        FDDLLoading->setAlignment(Qt::AlignCenter);
        FDDLPanel->hide();

        FDDLMemo = new TEEMemo(bsNone);
        FDDLMemo->InitEditor(FDDLPanel);
        ApplyEditorOptionsToMemo(FDDLMemo, objectConnType);
        FDDLMemo->SetShowLineNumber(false);
        FDDLMemo->SetWordWrap(false);
        FDDLMemo->SetUseFolding(false);
        FDDLMemo->SetReadOnly(true);
        // The editor stays hidden behind the loading text until the DDL has arrived.
        FDDLMemo->hide();
        // Just the link's row is counted, since the DDL panel starts closed; opening it adds its
        // height.
        y = FDDLLabel->y() + Scaled(16) + Scaled(12);
    } else {
        // Hiding the link also keeps SetupControls from opening the DDL, for which there would be
        // no object.
        FDDLLabel->hide();
        FDDLPanel->hide();
    }
    return y;
}

void TEEHoverInfoIdentifierPanel::OnPathLabelClicked(TImageLabel *Sender)
{
    if (!EventHandler || !Sender)
        return;
    // Read now, since the label may no longer exist when the event is raised. The handle itself is
    // the event's extra info here, not a record that holds it.
    void *object = Sender->Tag;
    raiseLater(EventHandler, FEEMemo, eeDBObjectClicked,
               [object](const std::function<void(void *)> &raise) { raise(object); });
}

// Toggles the DDL, for a click as well as for SetupControls. The panel takes its new size first,
// then the window follows, and on opening the text is requested last.
void TEEHoverInfoIdentifierPanel::OnDDLLabelClicked(TImageLabel *Sender)
{
    if (!EventHandler || Sender != FDDLLabel)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Painting is held back so that the sizes in between do not flicker. Both this and the stacked
    // override cursor are undone below, so no return may be added in between.
    setUpdatesEnabled(false);
    auto *window = qobject_cast<TEEHoverInfoMainPanel *>(parentWidget());
    const bool expanding = FDDLPanel->isHidden();
    if (!expanding) {
        FDDLLabel->SetImageFromResource(this, QStringLiteral("ARROW_COLLAPSE"));
        setFixedHeight(FDDLLabel->geometry().bottom() + 1 + Scaled(16));
        // The new width has to be set before the next line, which derives the DDL panel's width
        // from it.
        setFixedWidth(FSuggestedWidth);
        FDDLPanel->resize(width() - 2 * FDDLPanel->x(), FDDLPanel->height());
        FDDLPanel->hide();
        if (FDDLMemo)
            FDDLMemo->hide();
        // The editor remembers the open or closed state, but takes it just from a window that
        // belongs to it.
        if (FEEMemo && window && window->parentWidget() == FEEMemo)
            FEEMemo->SetHoveredInfoPanelDDLExpanded(false);
    } else {
        FDDLLabel->SetImageFromResource(this, QStringLiteral("ARROW_EXPAND"));
        // With the link at 100 and 16 high, the DDL panel begins at 128 and ends at 428, which
        // makes this panel 444 high at 96 pixels per inch.
        setFixedHeight(FDDLPanel->geometry().bottom() + 1 + Scaled(16));
        setFixedWidth(Scaled(WideWidth));
        FDDLPanel->resize(width() - 2 * FDDLPanel->x(), FDDLPanel->height());
        FDDLLoading->setGeometry(FDDLPanel->rect());
        // The text is requested afresh on each opening, so the loading text is shown again even if
        // a DDL was shown before.
        FDDLLoading->show();
        FDDLPanel->show();
        if (FEEMemo && window && window->parentWidget() == FEEMemo)
            FEEMemo->SetHoveredInfoPanelDDLExpanded(true);
    }
    if (window) {
        window->FitToPanels();
        // Opening makes the window larger and may push it over the edge of the work area; closing
        // does not, so the window then stays where it is.
        if (expanding)
            window->move(HoverKeepInside(HoverWorkArea(this), window->frameGeometry(), Scaled(8)));
    }
    setUpdatesEnabled(true);
    update();
    QApplication::restoreOverrideCursor();
    if (!expanding)
        return;
    const quint32 formID = window ? window->FormID() : 0;
    QPointer<TEEHoverInfoIdentifierPanel> panel(this);
    auto callback = std::make_shared<std::function<void(const QString &)>>([formID, panel](const QString &ddl) {
        // The answer may come after the window has closed, the panel has been destroyed or the
        // user has folded the DDL again; it is then dropped. Without a hover window the form
        // number is 0 and the panel pointer alone is checked.
        if ((formID && !IsFormAlive(formID)) || !panel || !panel->FDDLMemo || panel->FDDLPanel->isHidden())
            return;
        panel->FDDLMemo->SetText(ddl.toUtf8());
        panel->FDDLLoading->hide();
        panel->FDDLMemo->show();
    });
    // The request lives on the stack and ends with this call. A handler that answers later has to
    // keep its own copy of the callback, which the shared pointer allows.
    TEEEventStringRequest request{FObjectHandle, callback};
    // Called directly and not through raiseLater, after cursor and painting are restored. The
    // handler's result is ignored, and nothing of the panel is touched afterwards.
    EventHandler(FEEMemo, eeDDLClicked, &request);
}
