// The option lists that fill the connection editor's combo boxes before the
// stored settings are loaded into them: which lists of the core library
// each database system asks for, in which order and phase, into which
// boxes; and the final step that adds what comes from the local machine
// (code pages, Oracle net service names, SQL Server drivers) and the "Auto"
// entries of the character-set boxes.
#pragma once

#include "KorInterface.h"
#include "StringListTarget.h"

#include <QList>

class QComboBox;
class TConnectionForm;

struct TOptionListRequest {
    libkorInterface::TCMMiscInfo kind;
    bool refresh = false;
    // Asked for after the final step (else before it).
    bool afterFinalStep = false;
    // The boxes that receive a copy of the list.
    QList<QComboBox *TConnectionForm::*> targets;
};

// The requests of one database system, in the order they are made.
QList<TOptionListRequest> OptionListRequests(libkorInterface::TCCConnType AConnType);

// Replaces the box's items by the list, each with its option's value as the
// item data. A failed list leaves the box empty, so nothing is selected and
// saving keeps the stored value.
void FillOptionCombo(QComboBox *ABox, bool ASuccess, const StringObjectList &AItems);

// The final step, on the main thread.
void FinishOptionLists(TConnectionForm *AForm, libkorInterface::TCCConnType AConnType);
