/*
 * Wraps a TEEMemo in a host widget behind ISQLPreviewView and registers a factory that builds such
 * a view on request. The dialog places the host through Control and passes statement text in and
 * out through SetText and Text, which go straight to the memo.
 */
#include "EEMemoSQLPreviewView.h"

#include "ApplyEditorOptions.h"
#include "EEMemo.h"
#include "SaveDialogWithSQLPreview.h"

namespace {

class TEEMemoSQLPreviewView : public ISQLPreviewView
{
public:
    TEEMemoSQLPreviewView(QWidget *APanel, libkorInterface::TCCConnType AConnType, TColor ABackground)
        : FHost(new QWidget(APanel)), FMemo(new TEEMemo)
    {
        // The dialog lays the host out with its margins; the editor fills it.
        FMemo->InitEditor(FHost);
        // Comes before the colour and display calls below, so that the caller's background and the
        // fixed preview settings have the last word over the user's options.
        ApplyEditorOptionsToMemo(FMemo, AConnType);
        FMemo->SetColor(ABackground);
        FMemo->SetBackgroundColor(ABackground);
        FMemo->SetReadOnly(true);
        FMemo->SetShowLineNumber(false);
        FMemo->SetUseFolding(false);
        FMemo->SetLanguageWithConnType(AConnType);
        FMemo->SetCopyFeatureEnabled(true);
        FMemo->SetEscapeModalFormFeatureEnabled(true);
        FMemo->setFocusPolicy(Qt::ClickFocus);
    }
    QWidget *Control() override { return FHost; }
    void SetText(const QByteArray &AUtf8Text) override { FMemo->SetText(AUtf8Text); }
    QString Text() const override { return FMemo->EEMemoText(); }

private:
    QWidget *FHost;
    TEEMemo *FMemo;
};

} // namespace

void InstallEEMemoSQLPreviewView()
{
    SetSQLPreviewViewFactory([](QWidget *APanel, libkorInterface::TCCConnType AConnType, TColor ABackground) {
        return static_cast<ISQLPreviewView *>(new TEEMemoSQLPreviewView(APanel, AConnType, ABackground));
    });
}
