// TAgreementForm: a notice in a scrolling read-only text, accepted only
// after its agreement box is ticked. The options dialog shows it for the AI
// assistant's data-handling notice before the assistant is switched on.
//
// OK and Cancel are coloured panels with a centred label: they take the
// mouse and the form's keys (Enter for OK while it is enabled, Esc for
// Cancel). Execute answers 1 for OK and 2 for Cancel or the close button.
// Main thread only.
#pragma once

#include "BaseForm.h"
#include "DarkThemeControls.h"
#include "Languages.h"

class QTextEdit;
class QWidget;

// A check box whose caption wraps over several lines beside a box that sits
// at the first line.
class TWordWrapCheckBox : public TCheckBox
{
    Q_OBJECT

public:
    explicit TWordWrapCheckBox(QWidget *parent = nullptr);

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool AValue);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    bool FWordWrap = false;
};

enum TAgreementType { atUnknown, atAIAssistant };

class TAgreementForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TAgreementForm(QWidget *AOwner = nullptr);

    QWidget *plMain = nullptr;
    TLabel *laTitle = nullptr;
    QWidget *plTermsContainer = nullptr;
    QTextEdit *reTerms = nullptr;
    QWidget *plOKContainer = nullptr;
    TLabel *laOK = nullptr;
    QWidget *plCancelContainer = nullptr;
    TLabel *laCancel = nullptr;
    TWordWrapCheckBox *ckAgree = nullptr;

    TAgreementType AgreementType() const { return FAgreementType; }
    void SetAgreementType(TAgreementType AValue) { FAgreementType = AValue; }

    // Lays the form out for its agreement type and starts with the box
    // clear and OK disabled.
    void PrepareShow();
    // Runs the form modally: 1 for OK, 2 otherwise.
    int Execute();

    void ApplyTheme() override;

    // The notice of the AI assistant in the interface language.
    static QString AIAssistantNotice(TLanguageID ALanguage);

    void ckAgreeClick();
    void laOKClick();
    void laCancelClick();

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void SetLocalization();
    bool IsDark() const;

    TAgreementType FAgreementType = atUnknown;
};
