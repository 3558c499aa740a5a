// libolm's entries for symbols (rename and the jumps to a declaration) and
// for the mouse over names.
#include "OlmEntryDecls.h"
#include "OlmEditor.h"
#include "OlmSymbols.h"

using olm::entries::editorOf;
using olm::entries::w;

using olm::Editor;
using Base = QsciScintillaBase;

namespace {

Editor *editorOfWindow(void *scintilla)
{
    auto *owner = static_cast<olm::Scintilla *>(scintilla);
    return owner && owner->view ? owner->editor : nullptr;
}

// The text position under a point of the window, -1 when none is near.
std::int64_t positionAt(Editor *e, std::int32_t x, std::int32_t y)
{
    return e->send(Base::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(x), long(y));
}

bool isJumpable(Editor *e, std::int64_t position)
{
    if (position < 0)
        return false;
    const olm::Symbols symbols(e->text(), e->language);
    return symbols.isRenamable(symbols.nameAt(position));
}

// The same for the mouse, which moves often: only the line is read, so a
// comment that began on an earlier line is not seen.
bool isJumpableOnLine(Editor *e, std::int64_t position)
{
    if (position < 0)
        return false;
    const long line = e->send(Base::SCI_LINEFROMPOSITION, w(position));
    const std::int64_t start = e->send(Base::SCI_POSITIONFROMLINE, w(line));
    const std::int64_t end = e->send(Base::SCI_GETLINEENDPOSITION, w(line));
    const auto *text = reinterpret_cast<const char *>(e->send(Base::SCI_GETRANGEPOINTER, w(start), long(end - start)));
    const olm::Symbols symbols(QByteArray(text ? text : "", text ? end - start : 0), e->language);
    return symbols.isRenamable(symbols.nameAt(position - start));
}

} // namespace

extern "C" {

ZBool olm_eeCanRefactorSymbol(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    return e && e->editable && isJumpable(e, position) ? 1 : 0;
}

void olm_eeRefactorSymbol(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    if (e && e->view() && e->editable)
        olm::RenameSymbol(e, position);
}

ZBool olm_eeJumpToSource(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    return e && e->view() && olm::JumpToDeclaration(e, position, false) ? 1 : 0;
}

ZBool olm_eeJumpToParent(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    return e && e->view() && olm::JumpToDeclaration(e, position, true) ? 1 : 0;
}

ZBool olm_eeHandleMouseMove(void *scintilla, std::int32_t x, std::int32_t y, std::int32_t modifiers)
{
    Editor *e = editorOfWindow(scintilla);
    if (!e)
        return 0;
    const bool hand = (modifiers & OlmCtrl) && isJumpableOnLine(e, positionAt(e, x, y));
    if (hand != e->handCursor) {
        e->handCursor = hand;
        std::uint8_t byte = hand ? 1 : 0;
        e->emitEvent(OlmEventHandCursor, &byte);
    }
    return 0;
}

ZBool olm_eeHandleLButtonDown(void *scintilla, std::int32_t x, std::int32_t y, std::int32_t modifiers)
{
    Editor *e = editorOfWindow(scintilla);
    if (!e || !(modifiers & OlmCtrl) || (modifiers & (OlmShift | OlmAlt)))
        return 0;
    const std::int64_t position = positionAt(e, x, y);
    if (position < 0)
        return 0;
    // A name of the catalogue is the program's to follow (event 17); it
    // may jump within the text itself.
    if (e->autoCompleteCallback && e->autoCompleteCallback->procedure) {
        if (const olm::HoverFacts::Identifier *identifier = e->hover.identifierAt(position);
            identifier && !identifier->pathRefs.empty()) {
            const olm::HoverFacts::Identifier copy = *identifier;
            const auto view = olm::HoverFacts::viewOf(copy);
            e->emitEvent(OlmEventInfoLinkClicked, &view->record);
            return 1;
        }
    }
    return olm::JumpToDeclaration(e, position, false) ? 1 : 0;
}

void olm_eeFreeHoveredInfo(void *hoveredInfo) { olm::HoverFacts::release(hoveredInfo); }

} // extern "C"
