// Small services the chat panels and dialogs share: the registry key of the
// chat settings, the identifiers by which queued work finds out whether its
// session panel still exists, the provider pictures, the connection kinds a
// chat can attach, the language and database type of a code block's label,
// and the measuring of a memo's text.
//
// Main thread only: the identifier list has no lock. Background work carries
// an identifier and asks IsSessionPanelIDRegistered once it is back on the
// main thread.
#pragma once

#include "KorInterface.h"
#include "OlmAbi.h"

#include "ColorTypes.h"

#include <QRect>
#include <QString>

class QDialog;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// "Software\Brevandt\ZelmoraPlotforge\AIAssistant" under the current user.
QString ObtainAIAssistantRegistryKey();

// A new identifier, never handed out before (the first is 1), now registered.
quint32 RegisterSessionPanelID();
void UnregisterSessionPanelID(quint32 AID);
bool IsSessionPanelIDRegistered(quint32 AID);

// The provider's picture (16 and 32 pixels); an unknown value gives the
// unknown provider's.
QString ObtainAIProviderIconName(qint32 AProvider);
QString ObtainAIProviderLargeIconName(qint32 AProvider);
// The provider of the visible AI configuration whose core handle is
// AConfigHandle (a session's configuration); unknown for nil or none.
libkorInterface::TCMAIAssistantProvider ObtainSessionConfigProvider(void *AConfigHandle);

// False for MongoDB and Redis: their objects cannot go into a chat.
bool AIAssistantSupportsConnType(libkorInterface::TCCConnType AConnType);

// The editor language and the database type of a code block's label, in
// any letter case ("sql" is MySQL's); CodeNone and ccUnknown otherwise.
TEECodeLanguage ObtainCodeLanguage(const QString &ALabel);
libkorInterface::TCCConnType ObtainCodeConnType(const QString &ALabel);

// Opaque ARGB (alpha in the top byte) of a colour value.
quint32 ColorToGPColor(TColor AColor);

// The memo's lines, counting an empty last line after a final line break.
int ObtainMemoLineCount(const QPlainTextEdit *AMemo);
// The size the memo's text needs: the widest line, and the line count
// bounded by AMinLines and AMaxLines (0 or less switches a bound off) times
// the line height, from the memo's text area's top-left.
QRect CalcMemoContentRect(const QPlainTextEdit *AMemo, int AMinLines, int AMaxLines);

// The foot of the chat's attach dialogs, added to ALayout: the remark that
// results vary by model, then Attach and Cancel side by side in the middle.
// Cancel rejects the dialog; Attach is the caller's to connect.
void AddAttachDialogFoot(QDialog *ADialog, QVBoxLayout *ALayout, QPushButton *&AAttach, QPushButton *&ACancel);
