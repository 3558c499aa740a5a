// The program-wide entries: the program's callback, texts handed out, the
// default font, and the services a diagram's owner is given.
#include "MeruObjects.h"

#include <algorithm>
#include <cstring>

using namespace meruimpl;

void vf_registerCallback(TVFProgramCallback callback) { setProgramCallback(callback); }

// The text must come from new[]; null is allowed, since delete[] ignores it.
void vf_freeString(char *text) { delete[] text; }

void vf_setDefaultFont(const char *family, std::int32_t pointSize)
{
    // A null family is kept as an empty string and a negative size as 0, so hostDefaultFont can
    // copy and return both without checks.
    defaultFontFamily = family ? family : "";
    defaultFontSize = std::max(0, pointSize);
}

namespace {

void hostInvalidate(void *diagram)
{
    if (Diagram *d = liveDiagram(diagram))
        repaintDiagram(d);
}

void hostRequestInput(void *control, const TVFInputRequest *request)
{
    if (Control *c = liveView(control); c && request)
        c->ask(vfMessageNotifyInput, reinterpret_cast<std::uint64_t>(request));
}

ZBool hostHasDiagramMode(void *diagram, std::int32_t mode)
{
    Diagram *d = liveDiagram(diagram);
    return d && d->modes.count(mode);
}

ZBool hostHasUseCase(void *control, std::int32_t useCase)
{
    Control *c = liveControl(control);
    return c && c->useCases.count(useCase);
}

std::int32_t hostDefaultFont(char *family, std::int32_t capacity)
{
    // A null family or a capacity of 0 skips the copy, so a caller can ask for the size alone.
    if (family && capacity > 0) {
        // One byte is kept for the closing zero: a capacity of 8 takes at most 7 bytes of the
        // name.
        std::size_t length = std::min<std::size_t>(defaultFontFamily.size(), std::size_t(capacity - 1));
        // Never cut inside a UTF-8 character.
        while (length > 0 && length < defaultFontFamily.size() &&
               (static_cast<unsigned char>(defaultFontFamily[length]) & 0xC0) == 0x80)
            --length;
        std::memcpy(family, defaultFontFamily.data(), length);
        family[length] = 0;
    }
    return defaultFontSize;
}

} // namespace

namespace meruimpl {

const TVFDiagramHost *diagramHost()
{
    // One table serves every caller. It is built on the first call and lasts until the program
    // ends, so the returned pointer can be kept.
    static const TVFDiagramHost host = {sizeof(TVFDiagramHost), hostInvalidate,     hostRequestInput,
                                        hostHasDiagramMode,     hostHasUseCase,     hostDefaultFont};
    return &host;
}

} // namespace meruimpl
