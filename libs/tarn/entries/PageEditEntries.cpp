// The entries of a page's tool mode, its in-place text edit and its
// presentation mode.
#include "TarnExports.h"

#include "Dashboard.h"

using namespace tarnimpl;

extern "C" void dv_dashboardPageDiagramSetDiagramMode(void *diagram, std::int32_t mode)
{
    if (PageDiagram *page = livePageDiagram(diagram))
        page->setMode(mode);
}

extern "C" ZBool dv_dashboardPageDiagramEditObtainControlRect(void *page, const char *text, TVFControlRect *rect)
{
    const PageDiagram *p = livePageDiagram(page);
    if (!p || !rect)
        return 0;
    return p->editRect(text, *rect) ? 1 : 0;
}

// Both outputs are needed; when one is null or the page is unknown, neither is written, so callers
// should set them beforehand.
extern "C" void dv_dashboardPageDiagramEditObtainControlSize(void *page, const char *text, std::int32_t *width,
                                                             std::int32_t *height)
{
    const PageDiagram *p = livePageDiagram(page);
    if (!p || !width || !height)
        return;
    const QSize size = p->textSize(text);
    *width = size.width();
    *height = size.height();
}

extern "C" void dv_dashboardPageDiagramEndEditUpdateText(void *page, const char *text)
{
    // A null text must not get through: endEdit takes null as a cancel, which has its own entry
    // below. An empty text is passed on as an edit.
    if (PageDiagram *p = livePageDiagram(page); p && text)
        p->endEdit(text);
}

// Shares endEdit with the update entry; the null text marks the edit as abandoned.
extern "C" void dv_dashboardPageDiagramCancelEdit(void *page)
{
    if (PageDiagram *p = livePageDiagram(page))
        p->endEdit(nullptr);
}

// Answers 0 for an unknown page too, so 0 does not prove that the page exists.
extern "C" ZBool dv_getDiagramPresentationMode(void *diagram)
{
    const PageDiagram *p = livePageDiagram(diagram);
    return p && p->presentationMode() ? 1 : 0;
}

extern "C" void dv_setDiagramPresentationMode(void *diagram, ZBool on)
{
    if (PageDiagram *p = livePageDiagram(diagram)) {
        // The mode is set before the refresh, so that the repaint it asks for already sees the new
        // mode.
        p->setPresentationMode(on != 0);
        p->refresh();
    }
}
