// One value (block) of a chat message: a code block in a read-only code
// editor under a strip that names its language and, while the mouse is over
// it, offers copying; or plain text in a borderless read-only rich edit, as
// RTF from the Markdown converter when the text holds Markdown. An error
// value also gets a retry button.
//
// The panel measures the size its value needs, so that the message panel can
// fit its bubble, and holds its rich edit and buttons (taken from the chat's
// control pool) only while it is on screen (NeedShow); an editor, once made,
// stays with the panel. Main thread only.
#pragma once

#include "CMAIAssistantChatSession.h"
#include "BaseForm.h"
#include "ColorTypes.h"
#include "DarkThemeControls.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMenu;
class TEEMemo;
class TAIAssistantChatRichEdit;
class TThemedSpeedButton;

class TAIAssistantChatMessageValuePanel : public QWidget
{
    Q_OBJECT

public:
    explicit TAIAssistantChatMessageValuePanel(QWidget *AOwner = nullptr);
    ~TAIAssistantChatMessageValuePanel() override;

    // Set by the message panel before the handle.
    libkorInterface::TCMAIAssistantChatMessageType MessageType = libkorInterface::AIAssistantChatMessageTypeUnknown;
    // What the session panel says: a query session keeps the text size at
    // any chat zoom; a missing or hidden configuration greys requests.
    bool QuerySession = false;
    bool ConfigMissingOrHidden = false;
    // The configuration that produced the message; Retry is enabled while it
    // exists.
    QString MessageConfigUUID;

    void *MessageValueHandle() const { return FMessageValue.FCCHandle; }
    void SetMessageValueHandle(void *AHandle);
    bool NeedShow() const { return FNeedShow; }
    void SetNeedShow(bool AValue);

    // Lays the panel out for its width: with AFitSize, at the size its
    // content needs.
    void SetupControls(bool AFitSize, bool AForceUpdate);
    void UpdateButtons();

    QString ObtainValueText();
    // A code block's language label as the answer wrote it.
    QString ObtainLanguageLabel();
    libkorInterface::TCMAIAssistantChatMessageValueType ValueType();
    bool CodeContainsCreateSQL();
    // Marks every match of AText, ignoring case, in the value's editor or
    // rich edit, and again in a control the value takes later; an empty
    // text drops the marks. Answers whether the value holds the text.
    bool HighlightFindText(const QString &AText);

    QWidget *ValueControl() const { return FValueControl; }
    // The text selected in the shown control, lines broken by line feeds;
    // empty when nothing is selected.
    QString ObtainSelectedText() const;
    QRect MetaRect() const { return FMetaRect; }
    QRect MemoRect() const { return FMemoRect; }

    TNotifyEvent OnRetry;
    // The value became the active one (a button or the value was clicked).
    TNotifyEvent OnValueEnter;
    // "Copy Raw Message" of the context menu; the message panel copies.
    TNotifyEvent OnCopyRawMessage;
    // The extra actions a code block offers (the session's host's); a
    // "More" button lists them while there are any.
    std::function<QList<STAICodeBlockAction>()> ObtainCodeBlockActions;
    bool HasCodeBlockActions() const { return ObtainCodeBlockActions && !ObtainCodeBlockActions().isEmpty(); }
    // Pops the actions up under the "More" button; a picked one gets the
    // value's text.
    void ShowCodeBlockActions();
    QMenu *MoreMenu() const { return FMoreMenu; }

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    int S(int AValue) const;
    bool Dark() const;
    void ApplyFont();
    void LayoutCodeBlock(bool AFitSize);
    void LayoutPlainText(bool AFitSize);
    void UpdateValueControl();
    void ShowCodeEditor();
    void ShowRichEdit();
    void ReleaseValueControl();
    // Draws the marks of FHighlightText in the shown control.
    void ApplyFindHighlight();
    TThemedSpeedButton *AcquireButton(const QString &AHint, const QString &APicture, const QString &AFallback);
    void CopyValue();
    // Collapses the selection of the shown control to its end.
    void ClearSelection();
    void ShowContextMenu(const QPoint &AGlobal);
    bool PlainTextValue() const;
    QString ValueRtf();

    TCMAIAssistantChatMessageValue FMessageValue;
    QPointer<QWidget> FEditorHost; // the editor's own parent, at FMemoRect
    TEEMemo *FEditor = nullptr;
    QPointer<TAIAssistantChatRichEdit> FRichEdit;
    QWidget *FValueControl = nullptr;
    QPointer<QWidget> FCodeBlockButtons;
    QPointer<TThemedSpeedButton> btCopy;
    QPointer<TThemedSpeedButton> btMore;
    QMenu *FMoreMenu = nullptr;
    QPointer<TThemedSpeedButton> btRetry;
    TColor FColor = 0;
    TColor FTextColor = 0;
    TColor FMarkdownCodeBackgroundColor = 0;
    TColor FMarkdownCodeColor = 0;
    TColor FMetaBackgroundColor = 0;
    TColor FMetaFontColor = 0;
    QFont FFont;
    QRect FMetaRect;
    QRect FMemoRect;
    QRect FRetryRect;
    QRect FValueRect;
    bool FNeedShow = false;
    bool FNeedUpdate = true;
    int FOldFontSize = 0;
    bool FValueIsMarkdown = false;
    bool FAccessOpen = false;
    QString FHighlightText;
};

// The size a text needs in a chat rich edit as wide as ARect; with
// AFitWidth a plain text is narrowed as far as it keeps its line breaks.
// An empty text gives ARect.
QRect MeasureRichText(QWidget *AParent, const QRect &ARect, const QString &AText, bool APlainText, bool AWordWrap,
                      bool AFitWidth);
