/*
 * Shows one value of a chat message: a code block in a read-only editor under a strip with its
 * language, or text in a rich edit. SetMessageValueHandle opens access to the value and decides
 * whether its text is Markdown. SetupControls then picks font, colours and rectangles, resizes the
 * panel and ends in UpdateValueControl and UpdateButtons, which create, fill or give back the
 * child controls. FNeedShow gates those children, so a panel scrolled out of view can keep its
 * size without them. FNeedUpdate tells the Show methods to load the text again and is cleared once
 * the layout is done. MessageType has to be set before the handle, because the Markdown decision
 * reads it.
 */
#include "AIAssistantChatMessageValuePanel.h"

#include "Localization.h"
#include "AIAssistantChatRichEdit.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantControlPool.h"
#include "ApplyEditorOptions.h"
#include "CCStatementParser.h"
#include "CCZelmora.h"
#include "CMOptions.h"
#include "EEMemo.h"
#include "ImageLoadFunctions.h"
#include "MarkdownHelper.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>

using namespace libkorInterface;

namespace {


// The chat's text size: the dialog font at the control's scale, times the
// chat zoom except in a query session.
QFont ChatFont(const QWidget *AControl, bool AQuerySession)
{
    QFont font = ZelmoraOptions.InterfaceFont;
    // pointSizeF() is not positive for a font whose size was set in pixels; 9 points stand in
    // then.
    double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    points *= ControlScaleFactor(AControl);
    const int zoom = ZelmoraOptions.AIAssistantChatZoom;
    // The zoomed size is rounded to whole points, with halves going to the even number: at scale
    // 1, 10 points at 125 % are 12.5 and become 12, while 9 points at 150 % are 13.5 and become
    // 14. At a zoom of 100 the size keeps its fraction.
    if (!AQuerySession && zoom != 100)
        points = std::nearbyint(points * zoom / 100.0);
    font.setPointSizeF(points);
    return font;
}

// The fixed line height of plain chat text: 22 design pixels, or the font's
// own height when a large zoom needs more.
int ChatLineSpacing(const QFont &AFont)
{
    return qMax(TMarkdownHelper::ScaleToFontPPI(22, {AFont, 0, 96}), QFontMetrics(AFont).height());
}

// Leaves \n as the one line break, which HasCodeFence and the line measuring in MeasureRichText
// split on.
QString NormaliseBreaks(QString AText)
{
    // The pairs go first: with single \r replaced before them, "a\r\nb" would turn into "a\n\nb"
    // and gain an empty line.
    AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AText.replace(u'\r', u'\n');
    return AText;
}

} // namespace

TAIAssistantChatMessageValuePanel::TAIAssistantChatMessageValuePanel(QWidget *AOwner) : QWidget(AOwner)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    setMouseTracking(true);
}

TAIAssistantChatMessageValuePanel::~TAIAssistantChatMessageValuePanel()
{
    // Pairs with the beginUnsafeAccess of SetMessageValueHandle; FAccessOpen is set exactly while
    // an access is open, so a panel that never had a handle ends nothing.
    if (FAccessOpen)
        FMessageValue.endAccess();
    // Pooled controls go back to the pool; the editor goes with the panel.
    ReleaseValueControl();
    // Has to happen here, before the QWidget destructor deletes the children still parented to the
    // panel.
    ReleaseChatButton(btCopy, this);
    ReleaseChatButton(btMore, this);
    ReleaseChatButton(btRetry, this);
}

// Scales design pixels to this control and rounds halves up: at a scale of 1.25, S(6) is 7.5 and
// gives 8.
int TAIAssistantChatMessageValuePanel::S(int AValue) const
{
    return int(std::lround(AValue * ControlScaleFactor(this)));
}

bool TAIAssistantChatMessageValuePanel::Dark() const { return ZelmoraOptions.ZelmoraTheme == themeDark; }

namespace {

// A question keeps its fenced code as one text with the fences; the Markdown
// conversion knows no fences and would read them as inline code, so such a
// question is shown as the user wrote it.
bool HasCodeFence(const QString &AText)
{
    for (const QStringView line : QStringView(AText).split(QLatin1Char('\n'))) {
        // Up to three leading spaces still make a fence, so "   ```sql" counts; the fourth space
        // makes the line indented code, and the loop stops there because further spaces change
        // nothing.
        qsizetype indent = 0;
        while (indent < line.size() && indent < 4 && line[indent] == QLatin1Char(' '))
            ++indent;
        if (indent < 4 && line.mid(indent).startsWith(QLatin1String("```")))
            return true;
    }
    return false;
}

} // namespace

// Setting the same handle again does nothing, so text that changed behind an unchanged handle
// needs SetupControls with AForceUpdate to show up. A null handle leaves the panel without a
// value, and its type is then unknown.
void TAIAssistantChatMessageValuePanel::SetMessageValueHandle(void *AHandle)
{
    if (AHandle == FMessageValue.FCCHandle)
        return;
    // The old access has to end while FMessageValue still holds the old handle; after the
    // assignment below, endAccess would go to the new one.
    if (FAccessOpen) {
        FMessageValue.endAccess();
        FAccessOpen = false;
    }
    FMessageValue.FCCHandle = AHandle;
    if (AHandle) {
        FMessageValue.beginUnsafeAccess();
        FAccessOpen = true;
    }
    // Nothing is loaded here; the flag makes the next SetupControls replace the text of a control
    // that is already showing.
    FNeedUpdate = true;
    FValueIsMarkdown = false;
    if ((MessageType == AIAssistantChatMessageTypeRequest || MessageType == AIAssistantChatMessageTypeResponse) &&
        ValueType() == AIAssistantChatMessageValueTypePlainText) {
        // Decided once per handle and kept, so measuring and showing agree on the format. Empty
        // text and questions with fenced code stay plain.
        const QString text = ObtainValueText();
        FValueIsMarkdown = !text.isEmpty() && TMarkdownHelper::TextIsMarkdown(text) &&
                           !(MessageType == AIAssistantChatMessageTypeRequest && HasCodeFence(text));
    }
}

// Without a handle the type is unknown, which sends SetupControls and UpdateValueControl to their
// default branches: no layout and no control.
TCMAIAssistantChatMessageValueType TAIAssistantChatMessageValuePanel::ValueType()
{
    return FMessageValue.FCCHandle ? FMessageValue.ValueType() : AIAssistantChatMessageValueTypeUnknown;
}

// Reads the value anew on each call instead of keeping a copy, so the result is current but not
// free in a loop. No handle, no core facade and a null value all give an empty string.
QString TAIAssistantChatMessageValuePanel::ObtainValueText()
{
    if (!FMessageValue.FCCHandle || !CoreFacade)
        return QString();
    void *value = FMessageValue.Value();
    return value ? NormaliseBreaks(CoreFacade->variantAsString(value)) : QString();
}

// This one string serves as the caption painted on the strip, as the source of the editor's
// language and as the SQL dialect in CodeContainsCreateSQL.
QString TAIAssistantChatMessageValuePanel::ObtainLanguageLabel()
{
    if (!FMessageValue.FCCHandle || !CoreFacade)
        return QString();
    void *meta = FMessageValue.ValueMeta();
    return meta ? CoreFacade->variantAsString(meta) : QString();
}

// The language label picks the dialect first; a label that maps to no connection type answers
// false without the code being looked at.
bool TAIAssistantChatMessageValuePanel::CodeContainsCreateSQL()
{
    const TCCConnType type = ObtainCodeConnType(ObtainLanguageLabel());
    return type != ccUnknown && zp2ContainCreateSQL(type, ObtainValueText());
}

// Chooses between LoadText and LoadRTF, both when measuring and when showing. Messages other than
// requests and responses are plain whatever the Markdown flag says.
bool TAIAssistantChatMessageValuePanel::PlainTextValue() const
{
    return !(MessageType == AIAssistantChatMessageTypeRequest || MessageType == AIAssistantChatMessageTypeResponse) ||
           !FValueIsMarkdown;
}

// The font also goes on the widget because MeasureRichText takes it from the parent it is given;
// with an outdated widget font the measured size would not match the text ShowRichEdit displays.
void TAIAssistantChatMessageValuePanel::ApplyFont()
{
    FFont = ChatFont(this, QuerySession);
    setFont(FFont);
}

void TAIAssistantChatMessageValuePanel::SetupControls(bool AFitSize, bool AForceUpdate)
{
    ApplyFont();
    // FOldFontSize is the size at which text was last loaded into a control. A new size needs a
    // reload because the RTF carries its font sizes and the plain line spacing is derived from the
    // font.
    if (FFont.pointSize() != FOldFontSize || AForceUpdate)
        FNeedUpdate = true;
    // Emptied first because emptiness has a meaning later: no FMetaRect means paintEvent draws no
    // strip, and an empty FRetryRect takes no width from the text in LayoutPlainText.
    FMetaRect = FMemoRect = FRetryRect = FValueRect = QRect();
    switch (ValueType()) {
    case AIAssistantChatMessageValueTypeCodeBlock:
        LayoutCodeBlock(AFitSize);
        break;
    case AIAssistantChatMessageValueTypePlainText:
        LayoutPlainText(AFitSize);
        break;
    default:
        break;
    }
    // Cleared last, since the layouts above reach ShowCodeEditor and ShowRichEdit, which still
    // read it.
    FNeedUpdate = false;
}

// With AFitSize the block takes its size from the code; otherwise it fills the panel's present
// width and height, and the panel keeps them unless it is narrower than the minimum or too low for
// the strip and margins.
void TAIAssistantChatMessageValuePanel::LayoutCodeBlock(bool AFitSize)
{
    const bool dark = Dark();
    const bool request = MessageType == AIAssistantChatMessageTypeRequest;
    if (request || MessageType == AIAssistantChatMessageTypeResponse) {
        FColor = request ? (dark ? RGBColor(47, 56, 71) : RGBColor(243, 248, 255)) : (dark ? RGBColor(62, 62, 62) : RGBColor(247, 247, 247));
        FMetaBackgroundColor =
            request ? (dark ? RGBColor(62, 72, 90) : RGBColor(214, 224, 242)) : (dark ? RGBColor(85, 85, 85) : RGBColor(238, 238, 238));
        FMetaFontColor = dark ? RGBColor(208, 208, 208) : RGBColor(138, 138, 138);
    }
    SetControlColor(this, FColor);
    // Only the family changes; the size stays the one ApplyFont worked out, so code follows the
    // chat zoom as well.
    FFont.setFamily(ZelmoraOptions.EditorFontName);
    setFont(FFont);
    const int stripHeight = QFontMetrics(FFont).height() + S(8);
    FMetaRect = QRect(0, 0, width(), stripHeight);
    int memoWidth = qMax(width(), S(160)) - S(8);
    // QRect::bottom() is the last row inside, hence the + 1. At scale 1, with a panel 200 high and
    // a strip of 24, the memo starts at 23 + 1 + 6 = 30 and gets 200 - 6 - 30 = 164; FValueRect
    // below adds up to 30 + 164 + 6 = 200 again, so repeated layouts do not make the panel creep.
    int memoHeight = qMax(0, height() - S(6) - (FMetaRect.bottom() + 1 + S(6)));
    if (AFitSize) {
        // Measured one point larger than shown and 20 design pixels narrower than the memo, which
        // gives the box some slack over the bare size of the text.
        QFont measure = FFont;
        measure.setPointSizeF(FFont.pointSizeF() + 1);
        const QRect text = QFontMetrics(measure).boundingRect(QRect(0, 0, qMax(1, memoWidth - S(20)), 100000),
                                                              Qt::TextWordWrap, ObtainValueText());
        memoWidth = qMax(S(160), text.width() + S(20));
        // Long code does not stretch the message: the box stops growing at 480 design pixels.
        memoHeight = qMin(text.height() + S(4), S(480));
    }
    FMemoRect = QRect(S(8), FMetaRect.bottom() + 1 + S(6), memoWidth, memoHeight);
    FValueRect = QRect(0, FMetaRect.top(), FMemoRect.right() + 1, FMemoRect.bottom() + 1 + S(6));
    // The strip was set to the old panel width above; a fitted block can end up narrower or wider,
    // and UpdateButtons aligns its buttons to this right edge.
    FMetaRect.setRight(FValueRect.right());
    resize(FValueRect.width(), FValueRect.height());
    UpdateValueControl();
    UpdateButtons();
}

// Picks the colours by message type, measures the text and fits the panel to it. The colours must
// come before the text, because ValueRtf writes them into the RTF.
void TAIAssistantChatMessageValuePanel::LayoutPlainText(bool AFitSize)
{
    const bool dark = Dark();
    const TColor before = FColor;
    switch (MessageType) {
    case AIAssistantChatMessageTypeError:
        FColor = dark ? RGBColor(40, 40, 40) : clWindow;
        FTextColor = RGBColor(255, 0, 51);
        break;
    case AIAssistantChatMessageTypeRequest:
        if (ConfigMissingOrHidden) {
            FColor = dark ? RGBColor(113, 113, 113) : RGBColor(176, 176, 176);
            FTextColor = clWindow;
            FMarkdownCodeBackgroundColor = dark ? RGBColor(140, 140, 140) : RGBColor(200, 200, 200);
        } else {
            FColor = dark ? RGBColor(76, 91, 114) : RGBColor(225, 235, 250);
            FTextColor = dark ? RGBColor(240, 240, 240) : clWindowText;
            FMarkdownCodeBackgroundColor = dark ? RGBColor(96, 113, 139) : RGBColor(206, 217, 238);
        }
        FMarkdownCodeColor = FTextColor;
        break;
    case AIAssistantChatMessageTypeResponse:
        FColor = dark ? RGBColor(40, 40, 40) : clWindow;
        FTextColor = dark ? RGBColor(240, 240, 240) : clWindowText;
        FMarkdownCodeBackgroundColor = dark ? RGBColor(62, 62, 62) : RGBColor(247, 247, 247);
        FMarkdownCodeColor = dark ? RGBColor(217, 91, 85) : RGBColor(193, 31, 24);
        break;
    case AIAssistantChatMessageTypeSystemMessage:
        FColor = dark ? RGBColor(69, 69, 69) : RGBColor(229, 229, 229);
        FTextColor = dark ? RGBColor(165, 165, 165) : RGBColor(102, 102, 102);
        break;
    default:
        break;
    }
    SetControlColor(this, FColor);
    const bool plain = PlainTextValue();
    // Plain text takes its colours from the palette that ShowRichEdit sets on each call, so it
    // needs no reload for a new theme.
    if (!plain && before != FColor)
        FNeedUpdate = true; // the RTF carries the colours
    const QString text = plain ? ObtainValueText() : ValueRtf();
    // Set before the memo so that its width is kept free of the text; the position follows once
    // the text is measured.
    if (MessageType == AIAssistantChatMessageTypeError)
        FRetryRect = QRect(0, 0, S(23), S(22));
    FMemoRect = QRect(0, 0, qMax(1, width() - FRetryRect.width()), height());
    // An error is measured even without AFitSize: it then keeps the full width and takes just its
    // height from the text.
    if (AFitSize || MessageType == AIAssistantChatMessageTypeError) {
        // A system note is measured 20 design pixels narrower and gets them back afterwards: at
        // scale 1, a measured width of 150 gives a box of 170. As its text is centred, the extra
        // shows as a margin on both sides.
        const int indent = MessageType == AIAssistantChatMessageTypeSystemMessage ? S(20) : 0;
        QRect area = FMemoRect;
        area.setWidth(qMax(1, area.width() - indent));
        QRect size = MeasureRichText(this, area, text, plain, true, AFitSize);
        // The same limit at which ShowRichEdit allows a vertical scroll bar; change the two
        // together, or the cut-off text cannot be scrolled to.
        if (size.height() > 8000)
            size.setHeight(8000);
        FMemoRect.setWidth(size.width() + indent);
        // A one-line error must still be high enough for the retry button beside it.
        FMemoRect.setHeight(qMax(size.height(), FRetryRect.height()));
    }
    // Spans the whole height of the text, so that UpdateButtons can centre the button in it.
    if (!FRetryRect.isEmpty())
        FRetryRect = QRect(FMemoRect.right() + 1, FMemoRect.top(), FRetryRect.width(), FMemoRect.height());
    // QRect::right() is the last column inside: text 200 wide covers 0 to 199, a retry area of 23
    // covers 200 to 222, and the value is 222 + 1 = 223 wide.
    FValueRect = QRect(0, 0, qMax(FMemoRect.right(), FRetryRect.isEmpty() ? 0 : FRetryRect.right()) + 1,
                       FMemoRect.height());
    resize(FValueRect.size());
    UpdateValueControl();
    UpdateButtons();
}

// Writes the current font and colours into the RTF, so it must run after the layout has chosen
// them. A later change reaches the shown text only by converting and loading it again.
QString TAIAssistantChatMessageValuePanel::ValueRtf()
{
    // The font tables name the families as the options do, so the text
    // falls back on this system exactly as the plain text does.
    TMarkdownFont text{FFont, FTextColor, 96};
    QFont code = FFont;
    code.setFamily(ZelmoraOptions.EditorFontName.isEmpty() ? QStringLiteral("monospace")
                                                           : ZelmoraOptions.EditorFontName);
    TMarkdownFont codeFont{code, FMarkdownCodeColor, 96};
    return TMarkdownHelper::TextToRTF(ObtainValueText(), text, codeFont, FMarkdownCodeBackgroundColor);
}

void TAIAssistantChatMessageValuePanel::SetNeedShow(bool AValue)
{
    if (AValue == FNeedShow)
        return;
    // FNeedShow stays true in this case, so a later call with false tries again once the focus has
    // gone.
    if (!AValue && FValueControl && FValueControl->hasFocus())
        return; // a value being read keeps its control
    FNeedShow = AValue;
    UpdateValueControl();
    UpdateButtons();
}

void TAIAssistantChatMessageValuePanel::UpdateValueControl()
{
    if (!FNeedShow) {
        // Needed for the code editor: ReleaseValueControl merely forgets it, and without this line
        // it would stay visible.
        if (FValueControl)
            FValueControl->hide();
        ReleaseValueControl();
        return;
    }
    switch (ValueType()) {
    case AIAssistantChatMessageValueTypeCodeBlock:
        ShowCodeEditor();
        break;
    case AIAssistantChatMessageValueTypePlainText:
        ShowRichEdit();
        break;
    default:
        ReleaseValueControl();
        break;
    }
}

// Creates the editor on first use and keeps it for the life of the panel; later calls bring its
// settings, place and, where needed, text up to date.
void TAIAssistantChatMessageValuePanel::ShowCodeEditor()
{
    const bool made = !FEditor;
    if (made) {
        FEditorHost = new QWidget(this);
        FEditor = AIAssistantControlPool().AcquireEEMemo();
        FEditor->InitEditor(FEditorHost);
        FEditor->setFocusPolicy(Qt::ClickFocus);
        // Presses, hovering and focus changes go to the editor rather than to the panel;
        // eventFilter picks them up from there.
        FEditor->installEventFilter(this);
        if (QWidget *editing = FEditor->EditingWindow()) {
            // The code offers the menu of the text around it, not the
            // editor's own.
            editing->installEventFilter(this);
            editing->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(editing, &QWidget::customContextMenuRequested, this,
                    [this, editing](const QPoint &at) { ShowContextMenu(editing->mapToGlobal(at)); });
        }
    }
    // The editor colours follow the theme the chat is laid out in; the
    // options would bring line numbers and folding back.
    ApplyEditorOptionsToMemo(FEditor, ccUnknown);
    FEditor->SetDebuggingEnabled(false);
    FEditor->SetReadOnly(true);
    FEditor->SetShowLineNumber(false);
    FEditor->SetUseBraceHighlight(false);
    FEditor->SetUseFolding(false);
    FEditor->SetUseMultipleSelection(false);
    FEditor->SetUseSyntaxHighlight(true);
    FEditor->SetWordWrap(true);
    FEditor->SetColor(FColor);
    FEditor->SetBackgroundColor(FColor);
    FEditor->SetFontSize(qMax(1, FFont.pointSize()));
    // Text is loaded just for a new or empty editor or a pending update, so a mere move or resize
    // leaves the selection alone. Read-only is lifted for the load and put back right after it.
    if (made || FNeedUpdate || FEditor->EEMemoText().isEmpty()) {
        FOldFontSize = FFont.pointSize();
        FEditor->SetReadOnly(false);
        FEditor->SetText(ObtainValueText().toUtf8());
        FEditor->SetReadOnly(true);
    }
    FEditor->SetLanguage(ObtainCodeLanguage(ObtainLanguageLabel()));
    FEditorHost->setGeometry(FMemoRect);
    FEditorHost->show();
    // The host, not the editor, is what counts as the shown control; the other methods compare
    // FValueControl with FEditorHost to tell code from rich text.
    FValueControl = FEditorHost;
    // Freshly loaded text has no find marks yet, so those of the current search are set again.
    if (made || FNeedUpdate)
        ApplyFindHighlight();
}

// Borrows a rich edit from the pool when none is held. Unlike the code editor it goes back when
// the value is no longer shown, so everything attached here must be undone in ReleaseValueControl.
void TAIAssistantChatMessageValuePanel::ShowRichEdit()
{
    const bool made = !FRichEdit;
    if (made) {
        FRichEdit = AIAssistantControlPool().AcquireRichEdit();
        FRichEdit->setParent(this);
        FRichEdit->setFrameShape(QFrame::NoFrame);
        FRichEdit->setFocusPolicy(Qt::ClickFocus);
        FRichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports the position of its context menu in viewport coordinates, so the
        // viewport does the mapping.
        connect(FRichEdit, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { ShowContextMenu(FRichEdit->viewport()->mapToGlobal(at)); });
        // The viewport receives the mouse events and the edit itself the focus events, so both
        // need the filter.
        FRichEdit->viewport()->installEventFilter(this);
        FRichEdit->installEventFilter(this);
    }
    QPalette palette = FRichEdit->palette();
    palette.setColor(QPalette::Base, ColorToQColor(FColor));
    palette.setColor(QPalette::Text, ColorToQColor(FTextColor));
    FRichEdit->setPalette(palette);
    if (made || FNeedUpdate) {
        FOldFontSize = FFont.pointSize();
        FRichEdit->setFont(FFont);
        const bool plain = PlainTextValue();
        FRichEdit->SetPlainText(plain);
        if (plain) {
            FRichEdit->LoadText(ObtainValueText());
            // Must be the spacing MeasureRichText uses; otherwise the text would need a different
            // height from the one laid out.
            FRichEdit->SetLineSpacing(ChatLineSpacing(FFont));
        } else {
            FRichEdit->LoadRTF(ValueRtf().toUtf8());
        }
        FRichEdit->document()->setDefaultTextOption(
            QTextOption(MessageType == AIAssistantChatMessageTypeSystemMessage ? Qt::AlignHCenter : Qt::AlignLeft));
        if (MessageType == AIAssistantChatMessageTypeSystemMessage)
            FRichEdit->setAlignment(Qt::AlignHCenter);
    }
    FRichEdit->setGeometry(FMemoRect);
    // Below the limit the box is as high as the measured text, and a bar would only take width
    // from it and could wrap the lines anew.
    FRichEdit->setVerticalScrollBarPolicy(FMemoRect.height() >= 8000 ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    FRichEdit->show();
    FValueControl = FRichEdit;
    if (made || FNeedUpdate)
        ApplyFindHighlight();
}

// Remembers the text even when no control is shown, so a control made later gets its marks. The
// answer comes from the value and not from the control, so a panel out of view still reports a
// match.
bool TAIAssistantChatMessageValuePanel::HighlightFindText(const QString &AText)
{
    // Compared with case for noticing a change, while the match below ignores case: going from
    // "Sel" to "sel" marks again but finds the same places.
    if (AText.compare(FHighlightText, Qt::CaseSensitive) != 0) {
        FHighlightText = AText;
        ApplyFindHighlight();
    }
    return !AText.isEmpty() && ObtainValueText().contains(AText, Qt::CaseInsensitive);
}

void TAIAssistantChatMessageValuePanel::ApplyFindHighlight()
{
    if (FValueControl && FValueControl == FEditorHost.data() && FEditor) {
        FEditor->ClearFindResultHighlight();
        if (FHighlightText.isEmpty())
            return;
        // The search moves the selection; the user's stays where it was.
        const qint64 start = FEditor->GetSelectionStart(0);
        const qint64 end = FEditor->GetSelectionEnd(0);
        FEditor->SetSelectionStart(0, 0);
        FEditor->SetSelectionEnd(0, 0);
        FEditor->FindText(FHighlightText, false, false, false, true, false, false, false);
        FEditor->SetSelectionStart(0, start);
        FEditor->SetSelectionEnd(0, end);
        return;
    }
    if (!FRichEdit || FValueControl != FRichEdit.data())
        return;
    // Extra selections are drawn over the text without touching the document or the user's
    // selection. Setting an empty list, as for an empty search text, removes the old marks.
    QList<QTextEdit::ExtraSelection> marks;
    if (!FHighlightText.isEmpty()) {
        const bool dim = Dark() || MessageType == AIAssistantChatMessageTypeRequest;
        QTextCharFormat format;
        format.setBackground(dim ? QColor(153, 153, 0) : QColor(255, 255, 0));
        QTextDocument *document = FRichEdit->document();
        // find() ignores case by default and continues behind the previous match, so matches do
        // not overlap: "aa" in "aaaa" gives two marks.
        for (QTextCursor found = document->find(FHighlightText); !found.isNull();
             found = document->find(FHighlightText, found))
            marks << QTextEdit::ExtraSelection{found, format};
    }
    FRichEdit->setExtraSelections(marks);
}

void TAIAssistantChatMessageValuePanel::ReleaseValueControl()
{
    // While the application object is being destroyed nothing is given back; an edit still
    // parented here is deleted along with the panel.
    if (QCoreApplication::closingDown())
        return;
    // Two nulls match as well, so a panel that has shown nothing leaves here too.
    if (FValueControl == FEditorHost.data()) {
        // The editor stays with its panel, hidden, until the panel goes.
        FValueControl = nullptr;
        return;
    }
    // The next user of the pooled edit may be another panel. Filters or connections left on it
    // would keep sending its events here, and old text or marks could turn up there.
    if (FRichEdit) {
        FRichEdit->setExtraSelections({});
        FRichEdit->viewport()->removeEventFilter(this);
        FRichEdit->removeEventFilter(this);
        FRichEdit->disconnect(this);
        FRichEdit->clear();
        FRichEdit->hide();
        FRichEdit->setParent(nullptr);
        AIAssistantControlPool().ReleaseControl(FRichEdit);
        FRichEdit = nullptr;
    }
    FValueControl = nullptr;
}

TThemedSpeedButton *TAIAssistantChatMessageValuePanel::AcquireButton(const QString &AHint, const QString &APicture,
                                                                     const QString &AFallback)
{
    TThemedSpeedButton *button = AcquireChatButton(this, AHint, APicture, AFallback);
    // Lightens the strip colour by the same amount in each channel: the dark response strip has 85
    // per channel, which gives 101 when hot and 93 when pressed. The dark strip colours are low
    // enough that no channel overflows into the next.
    if (Dark()) {
        button->setProperty("ColorButtonHot", QVariant::fromValue<TColor>(ColorToRGB(FMetaBackgroundColor) + 0x101010));
        button->setProperty("ColorButtonClick", QVariant::fromValue<TColor>(ColorToRGB(FMetaBackgroundColor) + 0x080808));
    }
    return button;
}

// Brings the buttons in line with the present state and can be called at any time; layout,
// visibility and mouse changes all end here. Existing buttons are reused, and those no longer
// wanted go back to the pool.
void TAIAssistantChatMessageValuePanel::UpdateButtons()
{
    const bool error = MessageType == AIAssistantChatMessageTypeError;
    if (FNeedShow && error) {
        if (!btRetry) {
            btRetry = AcquireButton(Localization::rsAIChatRetry, QStringLiteral("REFRESH_GREY"), QStringLiteral("\u21bb"));
            btRetry->setParent(this);
            // The value is announced as entered before the action runs, the order CopyValue and
            // ShowCodeBlockActions keep too.
            connect(btRetry, &QToolButton::clicked, this, [this] {
                if (OnValueEnter)
                    OnValueEnter(this);
                if (OnRetry)
                    OnRetry(this);
            });
        }
        // Retry needs the configuration the message was sent with, so it is looked up in the
        // current list on each update; once that has been removed, the button turns grey.
        bool known = false;
        for (const TCMAIAssistantConfig *config : std::as_const(AIAssistantConfigs))
            known = known || (config && config->FUUID_Cache == MessageConfigUUID);
        btRetry->setEnabled(known);
        btRetry->move(FRetryRect.left(), FRetryRect.top() + (FRetryRect.height() - btRetry->height()) / 2);
        btRetry->show();
    } else {
        ReleaseChatButton(btRetry, this);
    }

    // "Copy to New Query" and "New Model Workspace" have no action in this
    // program; "More" lists the actions the session's host offers.
    const bool wanted = FNeedShow && ValueType() == AIAssistantChatMessageValueTypeCodeBlock && underMouse();
    if (!wanted) {
        ReleaseChatButton(btCopy, this);
        ReleaseChatButton(btMore, this);
        if (FCodeBlockButtons)
            FCodeBlockButtons->hide();
        return;
    }
    if (!FCodeBlockButtons)
        FCodeBlockButtons = new QWidget(this);
    SetControlColor(FCodeBlockButtons, FMetaBackgroundColor);
    if (!btCopy) {
        btCopy = AcquireButton(Localization::rsCopyToClipboard, QStringLiteral("BTN_COPY_TO_CLIPBOARD"),
                               QStringLiteral("\u29c9"));
        btCopy->setParent(FCodeBlockButtons);
        connect(btCopy, &QToolButton::clicked, this, [this] { CopyValue(); });
    }
    // Asked each time, so the button disappears again when the host no longer offers any actions.
    if (HasCodeBlockActions()) {
        if (!btMore) {
            btMore = AcquireButton(Localization::rsAIChatMore, QStringLiteral("AI_MORE_ACTIONS"), QStringLiteral("\u22EF"));
            btMore->setParent(FCodeBlockButtons);
            connect(btMore, &QToolButton::clicked, this, [this] { ShowCodeBlockActions(); });
        }
    } else {
        ReleaseChatButton(btMore, this);
    }
    int x = S(4);
    for (TThemedSpeedButton *button : {btCopy.data(), btMore.data()}) {
        if (!button)
            continue;
        button->move(x, (FMetaRect.height() - button->height()) / 2);
        button->show();
        x += button->width() + S(4);
    }
    // x has grown to the width of the row including its gaps. With two buttons of 22 at scale 1
    // they sit at 4 and 30, and x ends at 56; on a strip 400 wide the row starts at 399 + 1 - 56 =
    // 344, flush with the right edge.
    FCodeBlockButtons->setGeometry(FMetaRect.right() + 1 - x, FMetaRect.top(), x, FMetaRect.height());
    FCodeBlockButtons->show();
    FCodeBlockButtons->raise();
}

void TAIAssistantChatMessageValuePanel::ShowCodeBlockActions()
{
    if (OnValueEnter)
        OnValueEnter(this);
    const QString code = ObtainValueText();
    const QList<STAICodeBlockAction> actions = ObtainCodeBlockActions ? ObtainCodeBlockActions() : QList<STAICodeBlockAction>();
    if (code.isEmpty() || actions.isEmpty())
        return;
    if (!FMoreMenu)
        FMoreMenu = new QMenu(this);
    // The menu is reused, and clear() deletes the actions it owns, so entries from the last time
    // do not pile up.
    FMoreMenu->clear();
    for (const STAICodeBlockAction &action : actions) {
        // popup() returns at once, and the action list is gone by the time an entry is clicked;
        // the handler therefore holds its own copies of the event and of the code as it was when
        // the menu opened.
        const TAICodeBlockActionExecuteEvent run = action.Event;
        FMoreMenu->addAction(action.Caption, this, [run, code] {
            if (run)
                run(code);
        });
    }
    const QPoint corner = btMore ? btMore->mapToGlobal(QPoint(0, btMore->height())) : QCursor::pos();
    FMoreMenu->popup(corner);
}

// Takes the whole text from the value, whatever is selected in the editor.
void TAIAssistantChatMessageValuePanel::CopyValue()
{
    if (OnValueEnter)
        OnValueEnter(this);
    QApplication::clipboard()->setText(ObtainValueText());
}

QString TAIAssistantChatMessageValuePanel::ObtainSelectedText() const
{
    if (FEditor && FValueControl == FEditorHost.data())
        return FEditor->GetSelectionStart(0) == FEditor->GetSelectionEnd(0)
                   ? QString()
                   : QString::fromUtf8(FEditor->GetSelectedText(0));
    // toPlainText() gives ordinary line breaks, whereas the cursor's selectedText() would separate
    // paragraphs with U+2029.
    if (FRichEdit && FValueControl == FRichEdit.data())
        return FRichEdit->textCursor().selection().toPlainText();
    return QString();
}

// Collapses the selection to its end, so the caret stays near where the user was: a selection from
// 5 to 12 leaves both ends at 12.
void TAIAssistantChatMessageValuePanel::ClearSelection()
{
    if (FEditor && FValueControl == FEditorHost.data()) {
        const qint64 end = FEditor->GetSelectionEnd(0);
        FEditor->SetSelectionStart(0, end);
        FEditor->SetSelectionEnd(0, end);
    } else if (FRichEdit && FRichEdit->textCursor().hasSelection()) {
        QTextCursor cursor = FRichEdit->textCursor();
        cursor.setPosition(cursor.selectionEnd());
        FRichEdit->setTextCursor(cursor);
    }
}

void TAIAssistantChatMessageValuePanel::ShowContextMenu(const QPoint &AGlobal)
{
    QMenu menu(this);
    const bool editor = FEditor && FValueControl == FEditorHost.data();
    QAction *copy = menu.addAction(Localization::rsAIChatCopy);
    const bool selected = editor ? FEditor->GetSelectionStart(0) != FEditor->GetSelectionEnd(0)
                                 : FRichEdit && FRichEdit->textCursor().hasSelection();
    copy->setEnabled(selected);
    // Copies the selection out of the control, unlike CopyValue, which takes the whole value. The
    // control is checked again when the entry is chosen.
    connect(copy, &QAction::triggered, this, [this, editor] {
        if (editor && FEditor)
            FEditor->Copy();
        else if (FRichEdit)
            FRichEdit->copy();
    });
    connect(menu.addAction(Localization::rsAIChatSelectAll), &QAction::triggered, this, [this, editor] {
        if (editor && FEditor)
            FEditor->SelectAll();
        else if (FRichEdit)
            FRichEdit->selectAll();
    });
    // System notes and unknown messages do not offer the raw copy.
    if (MessageType == AIAssistantChatMessageTypeError || MessageType == AIAssistantChatMessageTypeRequest ||
        MessageType == AIAssistantChatMessageTypeResponse) {
        menu.addSeparator();
        connect(menu.addAction(Localization::rsAIChatCopyRawMessage), &QAction::triggered, this, [this] {
            if (OnCopyRawMessage)
                OnCopyRawMessage(this);
        });
    }
    // Blocks until the menu closes, so the local menu outlives its handlers. The control loses its
    // focus to the menu with the popup reason, which eventFilter ignores; otherwise the selection
    // would be gone before Copy runs.
    menu.exec(AGlobal);
}

// Watches the child controls on behalf of the panel and consumes nothing, so selecting and
// scrolling in them work as usual.
bool TAIAssistantChatMessageValuePanel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonPress && OnValueEnter)
        OnValueEnter(this);
    // The mouse moving between the panel and its child control can change whether the code buttons
    // are wanted.
    if (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave)
        UpdateButtons();
    if (AEvent->type() == QEvent::FocusOut) {
        // Leaving the value drops its selection; a menu popping up over it
        // or another window taking over is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(AEvent)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            ClearSelection();
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TAIAssistantChatMessageValuePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FColor));
    // Only a code block has a strip; plain text is done after the background.
    if (FMetaRect.isEmpty())
        return;
    painter.fillRect(FMetaRect, ColorToQColor(FMetaBackgroundColor));
    const QString label = ObtainLanguageLabel();
    if (label.isEmpty())
        return;
    painter.setFont(FFont);
    painter.setPen(ColorToQColor(FMetaFontColor));
    painter.drawText(FMetaRect.adjusted(S(8), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
}

void TAIAssistantChatMessageValuePanel::enterEvent(QEnterEvent *AEvent)
{
    QWidget::enterEvent(AEvent);
    UpdateButtons();
}

void TAIAssistantChatMessageValuePanel::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    UpdateButtons();
}

// Covers presses on the strip and the margins, where there is no child control whose events
// eventFilter could see.
void TAIAssistantChatMessageValuePanel::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    if (OnValueEnter)
        OnValueEnter(this);
    if (FValueControl)
        FValueControl->setFocus();
}

// Measures text in a hidden rich edit borrowed from the pool, so that it wraps as it will when
// shown. The result keeps the position of ARect and is at most as wide. Empty text returns ARect
// unchanged, height included, and AParent supplies the font.
QRect MeasureRichText(QWidget *AParent, const QRect &ARect, const QString &AText, bool APlainText, bool AWordWrap,
                      bool AFitWidth)
{
    QRect result = ARect;
    if (AText.isEmpty())
        return result;
    TAIAssistantChatRichEdit *edit = AIAssistantControlPool().AcquireRichEdit();
    edit->hide();
    edit->setParent(AParent);
    if (AParent)
        edit->setFont(AParent->font());
    edit->setLineWrapMode(AWordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    edit->clear();
    edit->SetPlainText(APlainText);
    if (APlainText) {
        edit->LoadText(AText);
        edit->SetLineSpacing(ChatLineSpacing(edit->font()));
    } else
        edit->LoadRTF(AText.toUtf8());
    // The edit keeps its document as wide as its own viewport whenever the
    // layout changes; while measuring, the document must stay at the width
    // asked for, or the height of some other width comes back.
    const QSignalBlocker measuring(edit->document()->documentLayout());
    auto sizeAt = [edit](int width) {
        edit->document()->setTextWidth(width);
        return edit->document()->size();
    };
    // The full width comes first: its height is the answer unless the width is to be fitted, and
    // its line count is the target for the narrowing below.
    const QSizeF full = sizeAt(ARect.width());
    result.setWidth(ARect.width());
    result.setHeight(qCeil(full.height()));
    if (APlainText && AFitWidth) {
        // Looks for a narrow width that wraps into no more lines than the full one. It starts at
        // the longest unwrapped line plus 2 and grows by 5 %, at least 4 pixels: with 400
        // available and a longest line of 200 it tries 202, then 213, 224 and so on. At the full
        // width the loop ends in any case.
        const int lines = edit->LineCount();
        const QFontMetrics metrics(edit->font());
        int w = 0;
        for (const QString &line : AText.split(u'\n'))
            w = qMax(w, metrics.horizontalAdvance(line));
        w = qMin(w + 2, ARect.width());
        const int step = qMax(int(std::ceil(w * 0.05)), 4);
        while (w < ARect.width()) {
            sizeAt(w);
            if (edit->LineCount() == lines)
                break;
            w = qMin(w + step, ARect.width());
        }
        result.setWidth(w);
        // Measured again, because the loop may end at the full width without having laid the text
        // out there.
        result.setHeight(qCeil(sizeAt(w).height()));
    } else if (!AWordWrap || AFitWidth) {
        // For RTF the document's ideal width is used, plus 2 pixels and capped at the width asked
        // for; the height remains the one found at full width.
        result.setWidth(qMin(ARect.width(), qCeil(edit->document()->idealWidth()) + 2));
    }
    // The edit goes back empty and without a parent, so it neither carries this text to its next
    // user nor gets deleted together with AParent.
    edit->clear();
    edit->setParent(nullptr);
    AIAssistantControlPool().ReleaseControl(edit);
    return result;
}
