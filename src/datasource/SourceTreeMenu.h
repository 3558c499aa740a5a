// The context menu of the designer's source tree: which commands it offers
// for the node under the mouse, and the captions that follow the kind of
// connection. Pure decisions, no widgets and no core-library calls: the
// designer gathers the facts about the node and applies the answer.
#pragma once

#include "ChartsDataSourceDesignTypes.h"

#include <QString>
#include <QStringList>

// What the menu needs to know of the node under the mouse.
struct TSourceTreeMenuNode {
    // itNone: empty space or a node without data.
    TItemType ItemType = itNone;
    // For a connection: the level of the section it stands in.
    TItemType SectionType = itNone;
    // For a connection: the section was made for a project in a cloud.
    bool SectionInCloud = false;
    // For a connection: it reads an imported file.
    bool IsFileServer = false;
    bool PasswordChangeable = false;
    bool IsMongoDB = false;
    // An embedded query editor is open: nothing is added to the diagram.
    bool QueryEditorOpen = false;
};

struct TSourceTreeMenuState {
    // The names of the actions, menu items and separators shown, in menu
    // order; everything else of the menu is hidden.
    QStringList Shown;
    bool AddToDataSourceEnabled = true;
    QString EditCaption;
    QString RemoveCaption;
};

// Every entry of the menu in its order: action, menu-item and separator
// names.
QStringList SourceTreeMenuEntries();
TSourceTreeMenuState SourceTreeMenuFor(const TSourceTreeMenuNode &node);
