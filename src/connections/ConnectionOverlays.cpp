// The connection editor's overlays: the link panel that shows the edited
// profile as a link and takes one in, and the two text panels in which the
// connection parameters and the initial queries are edited. While one of
// them is open the rest of the editor takes no input.
#include "CCZelmora.h"
#include "Connection.h"
#include "ConnectionPanels.h"
#include "Localization.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

void TConnectionForm::BuildOverlayPanels()
{
    // The panels are children of the form itself. Inside plConn they would be disabled together
    // with it while they are open.
    FURIPanel = new TConnectionURIPanel(this);
    FURIPanel->laTitle->setText(Localization::rsConnEdURI);
    FURIPanel->laURITitle->setText(Localization::rsConnEdZelmoraURI + QLatin1Char(':'));
    FURIPanel->rbDatabaseURI->setText(Localization::rsConnEdMongoDBURI);
    connect(FURIPanel->btApply, &QPushButton::clicked, this, [this] { URIApplyClick(); });
    connect(FURIPanel->btCancel, &QPushButton::clicked, this, [this] { URICancelClick(); });

    const auto memoPanel = [this](const QString &title, const QString &name) {
        auto *panel = new TConnectionMemoPanel(this);
        panel->setObjectName(name);
        panel->laTitle->setText(title);
        panel->laMemoTitle->setText(title + QLatin1Char(':'));
        return panel;
    };
    FConnectionParametersMemoPanel =
        memoPanel(Localization::rsConnEdConnectionParameters, QStringLiteral("FConnectionParametersMemoPanel"));
    FInitialQueriesMemoPanel =
        memoPanel(Localization::rsConnEdInitialQueries, QStringLiteral("FInitialQueriesMemoPanel"));
    connect(FConnectionParametersMemoPanel->btOK, &QPushButton::clicked, this,
            [this] { btConnectionParametersMemoPanelOKClick(); });
    connect(FConnectionParametersMemoPanel->btCancel, &QPushButton::clicked, this,
            [this] { btConnectionParametersMemoPanelCancelClick(); });
    connect(FInitialQueriesMemoPanel->btOK, &QPushButton::clicked, this, [this] { btInitialQueriesMemoPanelOKClick(); });
    connect(FInitialQueriesMemoPanel->btCancel, &QPushButton::clicked, this,
            [this] { btInitialQueriesMemoPanelCancelClick(); });
}

// The profile selected in the tree goes first. With no selection, or a node that yields no
// profile, the link is about the profile whose values the editor shows.
void *TConnectionForm::LinkProfile() const
{
    if (void *selected = ProfileOfNode(vtProfile->currentItem()))
        return selected;
    return ShownProfile();
}

// ---- The link panel ----------------------------------------------------------------

void TConnectionForm::btURIClick()
{
    void *profile = LinkProfile();
    // The export works from the core's form handle, not from the controls, so pending edits are
    // saved first or the link would miss them.
    SaveControlsToSettings();
    plConn->setEnabled(false);
    // setPlainText emits textChanged just as typing does, so both fields are filled before Apply
    // is disabled.
    FURIPanel->meZelmoraURI->setPlainText(CoreFacade->connFormExportToZelmoraURI(FCSFormHandle, profile));
    MoveCaretToEnd(FURIPanel->meZelmoraURI);
    FURIPanel->meDatabaseURI->setPlainText(CoreFacade->connFormExportToURI(FCSFormHandle, profile));
    MoveCaretToEnd(FURIPanel->meDatabaseURI);
    // Apply waits for the user's first edit.
    FURIPanel->btApply->setEnabled(false);
    // Has to come before the focus is chosen: isVisible returns false for the fields as long as
    // the panel is hidden.
    FURIPanel->show();
    if (FURIPanel->meZelmoraURI->isVisible())
        FURIPanel->meZelmoraURI->setFocus();
    else if (FURIPanel->meDatabaseURI->isVisible())
        FURIPanel->meDatabaseURI->setFocus();
    FURIPanel->raise();
}

void TConnectionForm::URIApplyClick()
{
    void *profile = LinkProfile();
    // isVisibleTo asks whether the field is hidden within the panel, whatever the state of the
    // window. When the Zelmora field is shown its text is imported, otherwise that of the database
    // field.
    const bool zelmora = FURIPanel->meZelmoraURI->isVisibleTo(FURIPanel);
    const bool accepted =
        zelmora ? CoreFacade->connFormImportFromZelmoraURI(FCSFormHandle, profile, FURIPanel->meZelmoraURI->toPlainText())
                : CoreFacade->connFormImportFromURI(FCSFormHandle, profile, FURIPanel->meDatabaseURI->toPlainText());
    // A refused link leaves the panel as it is; the core library said why.
    if (!accepted)
        return;
    // The import changed the settings behind the controls. Without this reload the next save would
    // write the old control values over the imported ones.
    LoadControlsFromSettings();
    plConn->setEnabled(true);
    FURIPanel->hide();
}

// Discards just the text typed in the panel. The save that btURIClick made before the export stays
// in the settings.
void TConnectionForm::URICancelClick()
{
    plConn->setEnabled(true);
    FURIPanel->hide();
}

// ---- The text panels ----------------------------------------------------------------

void TConnectionForm::OpenMemoPanel(TConnectionMemoPanel *APanel, QLineEdit *AEdit)
{
    plConn->setEnabled(false);
    QString text = AEdit->text();
    // The order matters: CR LF pairs go first, then single CRs. Replacing CR first would turn
    // "a\r\nb" into "a\n\nb", with an extra empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    APanel->meMemo->setPlainText(text);
    APanel->show();
    APanel->meMemo->setFocus();
}

// On accept, a memo text "a\nb" goes back as "a\r\nb", which OpenMemoPanel turns into "a\nb"
// again, so repeated editing adds no lines. Without AAccept the edit is not touched.
void TConnectionForm::CloseMemoPanel(TConnectionMemoPanel *APanel, QLineEdit *AEdit, bool AAccept)
{
    APanel->hide();
    // The single-line edit keeps the line breaks as CR LF.
    if (AAccept)
        AEdit->setText(APanel->meMemo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    plConn->setEnabled(true);
}

void TConnectionForm::btConnectionParametersClick()
{
    OpenMemoPanel(FConnectionParametersMemoPanel, edConnectionParameters);
}

void TConnectionForm::btConnectionParametersMemoPanelOKClick()
{
    CloseMemoPanel(FConnectionParametersMemoPanel, edConnectionParameters, true);
}

void TConnectionForm::btConnectionParametersMemoPanelCancelClick()
{
    CloseMemoPanel(FConnectionParametersMemoPanel, edConnectionParameters, false);
}

void TConnectionForm::btInitialQueriesClick() { OpenMemoPanel(FInitialQueriesMemoPanel, edInitialQueries); }

void TConnectionForm::btInitialQueriesMemoPanelOKClick()
{
    CloseMemoPanel(FInitialQueriesMemoPanel, edInitialQueries, true);
}

// The rejected text stays in the hidden memo but does not come back, because OpenMemoPanel refills
// the memo from the edit at the next opening.
void TConnectionForm::btInitialQueriesMemoPanelCancelClick()
{
    CloseMemoPanel(FInitialQueriesMemoPanel, edInitialQueries, false);
}
