// TOverlayDialogPanel: a small message box drawn inside a window. A
// translucent overlay covers the whole window and a box 330 wide in its
// middle shows an optional error image, a bold title, a message and one
// optional action button (blue, or red for an error). The box grows by a
// line for every message line past three and stays centred while the
// window resizes. A click on the button makes the dialog closable again
// (CanClose) and runs the caller's action. The designers own one dialog
// each, show it with PrepareShowOnParent and SetupControls, and hide it to
// close it when CanClose holds. Main thread only.
#pragma once

#include "OverlayPanel.h"

#include <QString>

#include <functional>

// The system's error icon: an overlay shown with it takes the error look.
inline constexpr int OverlayErrorIconID = 32513;

class QLabel;
class TLabel;
class TZelmoraColorButton;

class TOverlayDialogPanel : public TOverlayPanel
{
    Q_OBJECT

public:
    explicit TOverlayDialogPanel(QWidget *AOwner);

    // Covers the parent whole, in front of its other children.
    void PrepareShowOnParent();
    void SetupControls(bool isError, const QString &title, const QString &msg, const QString &AButtonCaption,
                       std::function<void()> AButtonOnClick);

    bool CanClose() const { return FCanClose; }
    bool IsError() const { return FIsError; }
    QString Title() const;
    QString Message() const;
    QWidget *Box() const { return FPanel; }
    QLabel *ErrorImage() const { return FImgError; }
    TLabel *TitleLabel() const { return FTitle; }
    TLabel *MessageLabel() const { return FMsg; }
    TZelmoraColorButton *Button() const { return FButton; }
    // What a click on the button does.
    void ButtonClick();

    // The button colours of the two looks.
    static constexpr TColor ButtonColor = 16358209;         // 0xF99B41
    static constexpr TColor ButtonDownColor = 14517565;     // 0xDD853D
    static constexpr TColor ErrorButtonColor = 3292154;     // 0x323BFA
    static constexpr TColor ErrorButtonDownColor = 2366701; // 0x241CED

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Lets a descendant keep the dialog up until its button is clicked.
    void SetCanClose(bool AValue) { FCanClose = AValue; }

private:
    void Layout(const QString &title, const QString &msg);
    void CentreBox();

    QWidget *FPanel = nullptr;
    QLabel *FImgError = nullptr;
    TLabel *FTitle = nullptr;
    TLabel *FMsg = nullptr;
    TZelmoraColorButton *FButton = nullptr;
    bool FCanClose = true;
    bool FIsError = false;
    std::function<void()> FButtonActionProc;
};

// A designer's overlay: made on first use (owned by and parented to
// ADesigner) and kept in ADialog, placed over the designer, set up with the
// error look exactly for OverlayErrorIconID, and shown; its button runs
// AButtonOnClick (when given) and then AClose.
void ShowDesignerOverlay(QWidget *ADesigner, TOverlayDialogPanel *&ADialog, const QString &title, const QString &msg,
                         int iconID, const QString &AButtonCaption, std::function<void()> AButtonOnClick,
                         std::function<void()> AClose);
// Hides the overlay when it exists and may close; true when it was hidden.
bool HideDesignerOverlay(TOverlayDialogPanel *ADialog);
