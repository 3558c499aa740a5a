// What the rendered controls' files share inside the panel library: the
// width of a text in a control's font and the common shape of a leaf's
// refresh. Main thread only.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

int PanelTextWidth(const QWidget *widget, const QString &text);
// Forgets what the field could undo or redo; its text, cursor and
// selection stay, and no change is signalled.
void EmptyUndoBuffer(QLineEdit *edit);

// One refresh of a leaf: remember what the placement reads, read the
// description in a read bracket, and ask for a layout when it changed.
#define PANEL_REFRESH(layoutParent, body)                                                                             \
    do {                                                                                                              \
        const quint32 oldIndent = FIndentLevel;                                                                       \
        const int oldSize = int(FSizeType);                                                                           \
        const int oldLabel = descriptionLabelWidth();                                                                 \
        FUpdating = true;                                                                                             \
        {                                                                                                             \
            TCMAccessBracket bracket(*FView, TCMAccessBracket::Read);                                                 \
            readCommon();                                                                                             \
            body                                                                                                      \
        }                                                                                                             \
        FUpdating = false;                                                                                            \
        requestLayoutIfChanged(layoutParent, oldIndent, oldSize, oldLabel);                                           \
    } while (false)
