// The program registers itself with the desktop for the current user: as an
// application that can open workspace files (".zbi", ".zcharts") from the
// desktop's Open With list, and as the handler of the links of its three URL
// protocols, which start it with "-uri" and the link.
//
// On this desktop the registrations are desktop entries and a shared MIME
// package under the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share). Names and captions are always rewritten; a command the
// user may have changed by hand (the Exec line) is written only when it is
// missing or when overwriting, so a moved program becomes the handler again
// when the options dialog asks for it. A file that cannot be written is
// skipped and the others are still tried; the registering routines answer
// whether every file was written.
#pragma once

#include <QString>
#include <QStringList>

// "ZelmoraBI3": the name the registrations are kept under.
QString ObtainProgramFileName();
// "Zelmora BI 3".
QString ObtainFriendlyAppName();

// The three protocols, in registration order.
QStringList ZelmoraURLProtocols();

// programPath is the running program unless a caller names another.
bool RegisterOpenWithApplication(bool overwrite, const QString &programPath = QString());
// The Open With entry of one extension (".zbi"): created when missing.
bool RegisterOpenWithExtension(const QString &extension);
bool RegisterURLProtocols(bool overwrite, const QString &programPath = QString());
bool RegisterURLProtocol(bool overwrite, const QString &protocol, const QString &programPath = QString());
// The desktop reads a new MIME package only once its database under the
// user's data folder is rebuilt: runs update-mime-database there. False when
// the tool is missing or fails; the package itself stays written.
bool RefreshMimeDatabase();

// The desktop-entry file of the Open With registration, and of one protocol.
QString OpenWithEntryPath();
QString URLProtocolEntryPath(const QString &protocol);
// The MIME package that names the workspace file types.
QString WorkspaceMimePackagePath();
