// The keyboard-shortcut sheet of TBaseForm: built from the sheet queries on
// its first show, laid over the top-level window that holds the form, and
// closed by the sheet itself.
#include "BaseForm.h"

#include "ShortCutOverlay.h"

#include <QApplication>

// These base answers describe nothing; an empty title is what the sheet shows for a section that
// nobody names.
QString TBaseForm::GetShortCutSheetSectionTitle(int ASectionIndex)
{
    Q_UNUSED(ASectionIndex);
    return {};
}

// While this answer is zero, the inner loop of ShortCutSheetFromQueries does not run, so the
// action and key queries below are not called.
int TBaseForm::GetShortCutSheetShortcutCount(int ASectionIndex)
{
    Q_UNUSED(ASectionIndex);
    return 0;
}

QString TBaseForm::GetShortCutSheetShortcutAction(int ASectionIndex, int AShortcutIndex)
{
    Q_UNUSED(ASectionIndex);
    Q_UNUSED(AShortcutIndex);
    return {};
}

QString TBaseForm::GetShortCutSheetShortcutKey(int ASectionIndex, int AShortcutIndex)
{
    Q_UNUSED(ASectionIndex);
    Q_UNUSED(AShortcutIndex);
    return {};
}

// Each count is asked once, before its loop, and the indexes run from 0 to count - 1. A section
// with no shortcuts is still added, with its title alone.
TShortCutSheet TBaseForm::ShortCutSheetFromQueries()
{
    TShortCutSheet sheet;
    sheet.Title = GetShortCutSheetTitle();
    const int sections = GetShortCutSheetSectionCount();
    for (int s = 0; s < sections; ++s) {
        TShortCutSection section{GetShortCutSheetSectionTitle(s), {}};
        const int count = GetShortCutSheetShortcutCount(s);
        for (int k = 0; k < count; ++k)
            section.Shortcuts.append({GetShortCutSheetShortcutAction(s, k), GetShortCutSheetShortcutKey(s, k)});
        sheet.Sections.append(section);
    }
    return sheet;
}

// Null until ShowShortCutOverlay has stored an overlay. The cast relies on that method storing
// nothing but a TShortCutOverlay.
TShortCutOverlay *TBaseForm::ShortCutOverlay() const
{
    return static_cast<TShortCutOverlay *>(FShortCutOverlay.data());
}

TShortCutSheet TBaseForm::ShortCutSheet()
{
    return ShortCutSheetFromQueries();
}

void TBaseForm::ShowShortCutOverlay()
{
    QWidget *host = window();
    TShortCutOverlay *overlay = ShortCutOverlay();
    if (!overlay) {
        overlay = new TShortCutOverlay(host, ShortCutSheet(), IsDarkThemeActive(),
                                       [this](int value) { return ScaleValue(value); });
        overlay->setObjectName(QStringLiteral("FormShortCutOverlay"));
        overlay->OnCloseRequest = [this] { HideShortCutOverlay(); };
        // Owned by the form even while it lies over another window.
        connect(this, &QObject::destroyed, overlay, &QObject::deleteLater);
        FShortCutOverlay = overlay;
    }
    // Recorded before the overlay takes the focus below; afterwards focusWidget() would name the
    // overlay itself.
    SetShortCutPrevFocusControl(QApplication::focusWidget());
    // The form may have been docked elsewhere since the sheet was built.
    if (overlay->parentWidget() != host) {
        if (QWidget *old = overlay->parentWidget())
            old->removeEventFilter(overlay);
        // setParent does not move event filters and leaves the widget hidden, hence the filter
        // moved by hand and the show() further down.
        overlay->setParent(host);
        host->installEventFilter(overlay);
    }
    overlay->FitToParent();
    overlay->raise();
    overlay->show();
    overlay->setFocus(Qt::OtherFocusReason);
}

// The record is cleared even if the old control can no longer take the focus, so a second call
// moves no focus.
void TBaseForm::HideShortCutOverlay()
{
    if (FShortCutOverlay)
        FShortCutOverlay->hide();
    if (QWidget *previous = FShortCutPrevFocusControl) {
        if (previous->isEnabled() && previous->isVisible())
            previous->setFocus(Qt::OtherFocusReason);
        FShortCutPrevFocusControl = nullptr;
    }
}
