/*
 * Binds the actions of one workspace window to what they run, looking each action up by name. Two
 * process-wide registries, one for the update check and one for handlers keyed by action name, are
 * filled from outside and read while a window is being connected. A window takes copies of what it
 * finds, so a later registration reaches only windows connected after it. The web page commands
 * differ: their address is asked for again on each menu opening and each click.
 */
#include "WorkspaceWindowCommands.h"

#include "ChartsWorkspaceDesignForm.h"
#include "NotBuiltCommands.h"
#include "Localization.h"
#include "MakerWebAddress.h"
#include "ManageConnections.h"
#include "OptionForm.h"
#include "URIDialog.h"
#include "WorkspaceActions.h"
#include "WorkspacePrinting.h"
#include "WorkspaceShortCutSheet.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include <map>
#include <string>

namespace {

// The maker's web pages of the Help menu.
const std::pair<const char *, TMakerPage> WebPageCommands[] = {
    {"acCustomerCenter", TMakerPage::CustomerCenter},
    {"acFeedback", TMakerPage::Feedback},
};

// The commands whose windows the shell or the program hands in: the Help
// menu's, and the cloud manager of File > Open > Cloud Workspace.
const char *const HelpCommands[] = {"acHelp", "acWhatsNew", "acAbout", "acOpenCloudWorkspace"};

// Actions that only carry the caption of a File-menu submenu; the submenu
// acts, they never do.
const char *const SubmenuCaptions[] = {"acOpenRecent", "acPrintAs"};

TWorkspaceUpdateCheck &updateCheck()
{
    static TWorkspaceUpdateCheck check;
    return check;
}

// Keyed by std::string, so a lookup compares the text of a name and not its pointer, and the
// caller's buffer need not outlive the call. As a local static it is built on first use, whatever
// the order of registration.
std::map<std::string, TWorkspaceCommand> &helpCommands()
{
    static std::map<std::string, TWorkspaceCommand> commands;
    return commands;
}

// A maker's page command is offered only with an address to open; without
// one its hint says why.
void updateWebPageCommand(QAction *action, TMakerPage page)
{
    const TMakerWebAddress address = MakerWebPage(page);
    action->setEnabled(address.Page.isValid());
    action->setToolTip(address.Problem);
    action->setStatusTip(address.Problem);
}

} // namespace

void SetWorkspaceHelpCommand(const char *actionName, TWorkspaceCommand command)
{
    // An empty function withdraws the command, and withdrawing an unknown name does nothing.
    // Registering a name again replaces its handler. The name must not be null, as it becomes a
    // std::string.
    if (command)
        helpCommands()[actionName] = std::move(command);
    else
        helpCommands().erase(actionName);
}

void SetWorkspaceUpdateCheck(TWorkspaceUpdateCheck check) { updateCheck() = std::move(check); }

// A second call for the same window would connect everything twice, so one click would run a
// command two times. The window is the context object of the connections that capture it, so Qt
// drops them when it is destroyed and the captured pointer is not used afterwards.
void ConnectWorkspaceWindowCommands(TChartsWorkspaceDesignForm *window)
{
    TWorkspaceActions *actions = window->WorkspaceActions();
    auto action = [actions](const char *name) { return actions->Action(QString::fromLatin1(name)); };
    if (updateCheck()) {
        const TWorkspaceUpdateCheck check = updateCheck();
        QObject::connect(action("acCheckUpdate"), &QAction::triggered, window, [window, check] { check(window); });
    } else {
        MarkCommandNotBuilt(action("acCheckUpdate"));
    }
    WatchShortCutSheetKey(window, action("acShowShortcutsSheet"));
    QObject::connect(action("acShowShortcutsSheet"), &QAction::triggered, window,
                     [window] { ShowWorkspaceShortCutSheet(window); });
    QObject::connect(action("acOptions"), &QAction::triggered, window, [window] { ShowOptionForm(window); });
    QObject::connect(action("acManageCloudConnections"), &QAction::triggered, window,
                     [window] { ShowManageConnections(window, nullptr); });
    QObject::connect(action("acOpenURI"), &QAction::triggered, window, [window] {
        ShowURIDialog(window, Localization::rsOpenWithZelmoraURI,
                      Localization::rsOpenWithZelmoraURIDescription1 + QStringLiteral("\r\n") +
                          Localization::rsOpenWithZelmoraURIDescription2,
                      {}, QString());
    });
    for (const char *name : HelpCommands) {
        const auto found = helpCommands().find(name);
        // No handler at this moment settles it for this window; the registry is not consulted
        // again.
        if (found == helpCommands().end()) {
            MarkCommandNotBuilt(action(name));
            continue;
        }
        const TWorkspaceCommand command = found->second;
        QObject::connect(action(name), &QAction::triggered, window, [window, command] { command(window); });
    }
    for (const auto &[name, page] : WebPageCommands) {
        QAction *command = action(name);
        // A plain copy, because lambdas cannot capture a structured binding before C++20.
        const TMakerPage which = page;
        updateWebPageCommand(command, which);
        // The setting is read again whenever its menu opens.
        for (QObject *shown : command->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(shown)) {
                // Qt menus hide the tool tips of their actions by default, and the reason for a
                // disabled command would stay unseen.
                menu->setToolTipsVisible(true);
                QObject::connect(menu, &QMenu::aboutToShow, command,
                                 [command, which] { updateWebPageCommand(command, which); });
            }
        QObject::connect(command, &QAction::triggered, window, [which] {
            // Asked for again, since the setting may have changed after the last update of the
            // action. With an invalid address the click does nothing.
            const TMakerWebAddress address = MakerWebPage(which);
            if (address.Page.isValid())
                QDesktopServices::openUrl(address.Page);
        });
    }
    for (const char *name : SubmenuCaptions)
        action(name)->setEnabled(false);
    // Printing and export of the active tab's chart or dashboard.
    const std::pair<const char *, TPrintOutputFormat> printCommands[] = {
        {"acPrint", TPrintOutputFormat::pfPrinter}, {"acPrintPDF", TPrintOutputFormat::pfPDF},
        {"acPrintJPG", TPrintOutputFormat::pfJPG},  {"acPrintPNG", TPrintOutputFormat::pfPNG},
        {"acPrintSVG", TPrintOutputFormat::pfSVG},
    };
    for (const auto &[name, format] : printCommands) {
        const TPrintOutputFormat chosen = format;
        QObject::connect(action(name), &QAction::triggered, window, [window, chosen] { InternalPrint(window, chosen); });
    }
}
