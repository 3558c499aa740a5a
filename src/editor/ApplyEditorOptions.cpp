#include "ApplyEditorOptions.h"

#include "EEMemo.h"
#include "ZelmoraOptions.h"

void ApplyEditorColorsToMemo(TEEMemo *Memo)
{
    if (!Memo)
        return;
    const TZelmoraOptions &options = ZelmoraOptions;
    const bool dark = options.ZelmoraTheme == themeDark;
    const TColor background = dark ? options.EditorBackgroundColorDark : options.EditorBackgroundColor;
    const TColor common = dark ? options.EditorCommonColorDark : options.EditorCommonColor;
    Memo->SetColor(background);
    Memo->SetBackgroundColor(background);
    Memo->SetStyleColor(SyntaxColorTypeDefault, common);
    Memo->SetStyleColor(SyntaxColorTypeComment, dark ? options.EditorCommentsColorDark : options.EditorCommentsColor);
    Memo->SetStyleColor(SyntaxColorTypeNumber, dark ? options.EditorNumbersColorDark : options.EditorNumbersColor);
    Memo->SetStyleColor(SyntaxColorTypeString, dark ? options.EditorStringsColorDark : options.EditorStringsColor);
    Memo->SetStyleColor(SyntaxColorTypeKeyword, dark ? options.EditorKeywordsColorDark : options.EditorKeywordsColor);
    Memo->SetStyleColor(SyntaxColorTypeFunction, common);
    Memo->SetStyleColor(SyntaxColorTypeIdentifier, common);
}

void ApplyEditorOptionsToMemo(TEEMemo *Memo, libkorInterface::TCCConnType ConnType)
{
    if (!Memo)
        return;
    const TZelmoraOptions &options = ZelmoraOptions;
    if (!options.EditorFontName.isEmpty())
        Memo->SetFontName(options.EditorFontName);
    if (options.EditorFontSize > 0)
        Memo->SetFontSize(options.EditorFontSize);
    ApplyEditorColorsToMemo(Memo);
    Memo->SetDebuggingEnabled(false);
    Memo->SetShowLineNumber(options.EditorShowLineNumber);
    Memo->SetUseFolding(options.EditorUseCodeFolding);
    Memo->SetUseBraceHighlight(options.EditorUseBraceHighlighting);
    Memo->SetUseSyntaxHighlight(options.UseSyntaxHighlighting);
    Memo->SetWordWrap(options.EditorUseWordWrap);
    Memo->SetTabWidth(options.EditorTabStops);
    Memo->SetUseTabCharacter(!options.EditorInsertSpaces);
    Memo->SetLanguageWithConnType(ConnType);
}
