// The web pages the cloud windows open: sign-up, forgot password, two-factor
// help, the account page and the addresses a sign-in asks for. An address
// that comes from a server is opened only when it is an absolute https
// link, or a plain http link to this machine (a loopback service); anything
// else is refused with a message, so a server cannot make the desktop open
// a file, a program or an unencrypted page. Main thread only.
#pragma once

#include <QString>

#include <functional>

class QLabel;
class QWidget;

// True for an https address with a host, or an http address whose host is
// 127.0.0.1, ::1 or localhost.
bool IsSafeCloudURL(const QString &url);

// Opens a safe address in the browser and answers true; otherwise shows
// "The server gave an address that cannot be opened safely." and answers
// false. An empty address does nothing and answers false.
bool OpenCloudURL(QWidget *owner, const QString &url);

// A link label: hand cursor, underlined while the mouse is over it (and it
// is enabled), run on a click while enabled.
QLabel *MakeCloudLink(QWidget *parent, std::function<void()> run);
