// TEEMemoCopyButton: the code editor's copy button, the shared copy button
// over the editor's whole text.
#pragma once

#include "CopyToClipboardButton.h"

class TEEMemoCopyButton : public TCopyToClipboardButton
{
    Q_OBJECT

public:
    explicit TEEMemoCopyButton(QWidget *Owner) : TCopyToClipboardButton(Owner) {}

    bool IsCopied() const { return Copied(); }
    QString ReferenceText() const { return RefText(); }
};
