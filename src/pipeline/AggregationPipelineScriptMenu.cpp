// The right-click menu of the stage's script editor: beautify, a snippet made
// of the selection, and the editing commands. Each item is enabled exactly
// when it has something to act on, as the menu opens. Main thread.
#include "AggregationPipelineDesignFrame.h"

#include "EEAutoCompleteMemo.h"
#include "EEMemo.h"
#include "Localization.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

QAction *menuAction(QMenu *menu, const char *name, const QString &text, const std::function<void()> &run)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, menu, [run] { run(); });
    return action;
}

} // namespace

void TAggregationPipelineDesignFrame::BuildScriptEditorMenu()
{
    TEEAutoCompleteMemo *memo = FScriptEditorMemo;
    PopupMemoRightClick = new QMenu(this);
    PopupMemoRightClick->setObjectName(QStringLiteral("PopupMemoRightClick"));
    QMenu *menu = PopupMemoRightClick;
    menuAction(menu, "acSQLFormatting", Localization::rsAPBeautifyScript, [memo] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        memo->Beautify(ZelmoraOptions.FormatBraceLength, ZelmoraOptions.FormatUpper);
        QApplication::restoreOverrideCursor();
    });
    menu->addSeparator();
    menuAction(menu, "acCreateSnippet", Localization::rsAPCreateSnippet, [this, memo] {
        const QByteArray selected = memo->GetSelectedText(0);
        if (FSnippetManagerFrame && !selected.isEmpty())
            FSnippetManagerFrame->NewSnippetFromString(QString::fromUtf8(selected));
    });
    menu->addSeparator();
    menuAction(menu, "acUndoM", Localization::rsFilterUndo, [memo] { memo->Undo(); });
    menuAction(menu, "acRedoM", Localization::rsFilterRedo, [memo] { memo->Redo(); });
    menu->addSeparator();
    menuAction(menu, "acCutM", Localization::rsFilterCut, [memo] { memo->Cut(); });
    menuAction(menu, "acCopyM", Localization::rsFilterCopy, [memo] { memo->Copy(); });
    QMenu *quoted = menu->addMenu(Localization::rsAPCopyWithQuotes);
    quoted->menuAction()->setObjectName(QStringLiteral("acCopyQuoted"));
    const std::pair<const char *, std::pair<const QString *, TEECopyWithLanguage>> languages[] = {
        {"acCopyQuotedJava", {&Localization::rsAPQuoteJava, CopyWithLanguageJAVA}},
        {"acCopyQuotedC", {&Localization::rsAPQuoteC, CopyWithLanguageC}},
        {"acCopyQuotedPHP", {&Localization::rsAPQuotePHP, CopyWithLanguagePHP}},
        {"acCopyQuotedDelphi", {&Localization::rsAPQuoteDelphi, CopyWithLanguageDELPHI}},
        {"acCopyQuotedObjC", {&Localization::rsAPQuoteObjC, CopyWithLanguageOBJC}},
    };
    for (const auto &[name, language] : languages) {
        const TEECopyWithLanguage kind = language.second;
        menuAction(quoted, name, *language.first, [memo, kind] { memo->CopyQuotedString(kind); });
    }
    menuAction(menu, "acPasteM", Localization::rsFilterPaste, [memo] { memo->Paste(); });
    menu->addSeparator();
    // A stage's body is one statement: the current statement is all of it.
    menuAction(menu, "acSelectCurrentStatementM", Localization::rsAPSelectCurrentStatement, [memo] {
        memo->SetSelectionStart(0, 0);
        memo->SetSelectionEnd(0, memo->GetTextLength());
    });
    menuAction(menu, "acSelectAllM", Localization::rsFilterSelectAll, [memo] { memo->SelectAll(); });
    // The commands are reached through the open menu only: closed, none is
    // enabled, so that no shortcut or walk of the window runs one blind.
    const auto disableAll = [menu] {
        for (QAction *action : menu->findChildren<QAction *>())
            if (!action->isSeparator() && !action->menu())
                action->setEnabled(false);
    };
    disableAll();
    connect(menu, &QMenu::aboutToShow, this, [this] { PopupRightClickPopup(); });
    connect(menu, &QMenu::aboutToHide, this, [menu, disableAll] {
        // After the chosen item has run: triggered comes before the hide
        // is handled.
        QMetaObject::invokeMethod(
            menu,
            [menu, disableAll] {
                if (!menu->isVisible())
                    disableAll();
            },
            Qt::QueuedConnection);
    });
    if (QWidget *window = memo->EditingWindow()) {
        window->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(window, &QWidget::customContextMenuRequested, this,
                [menu, window](const QPoint &at) { menu->popup(window->mapToGlobal(at)); });
    }
}

// What needs a selection is enabled with one; undo, redo and paste follow
// the editor.
void TAggregationPipelineDesignFrame::PopupRightClickPopup()
{
    TEEAutoCompleteMemo *memo = FScriptEditorMemo;
    const bool selected = memo->GetSelectionLength(0) > 0;
    const auto set = [this](const char *name, bool enabled) {
        if (auto *action = PopupMemoRightClick->findChild<QAction *>(QString::fromLatin1(name)))
            action->setEnabled(enabled);
    };
    for (const char *name : {"acCreateSnippet", "acCutM", "acCopyM", "acCopyQuoted", "acCopyQuotedJava", "acCopyQuotedC",
                             "acCopyQuotedPHP", "acCopyQuotedDelphi", "acCopyQuotedObjC"})
        set(name, selected);
    set("acCreateSnippet", selected && FSnippetManagerFrame);
    set("acUndoM", memo->CanUndo());
    set("acRedoM", memo->CanRedo());
    set("acPasteM", memo->CanPaste());
    set("acSQLFormatting", memo->GetTextLength() > 0);
    set("acSelectCurrentStatementM", memo->GetTextLength() > 0);
    set("acSelectAllM", memo->GetTextLength() > 0);
}
