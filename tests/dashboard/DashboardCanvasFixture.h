// A designer opened on a dashboard, with what the canvas tests read of its
// page straight from the drawing library: the page's objects in z-order,
// their kinds, bounds and states.
#pragma once

#include "DashboardDesignerFixture.h"
#include "VFView.h"
#include "ZDrawObjectListFrame.h"
#include "ZDrawingApi.h"

#include <dlfcn.h>

namespace dashboardtest {

class DashboardCanvasTest : public DashboardDesignerTest {
protected:
    template <class F> static F zdrawApi(const char *name)
    {
        return reinterpret_cast<F>(dlsym(LibzdrawingHandle(), name));
    }

    void *page(int index = 0) const
    {
        return tarn::dv_obtainPageDiagramAtIndex(window->DVDashboardHandle(), index);
    }
    // The page's top-level objects, bottom first.
    std::vector<void *> objects(int pageIndex = 0) const
    {
        std::vector<void *> all;
        void *p = page(pageIndex);
        for (int i = 0; i < zdrawing::zdraw_obtainObjectListCount(p, nullptr); ++i)
            all.push_back(zdrawing::zdraw_obtainObjectListObject(p, nullptr, i));
        return all;
    }
    static int kind(void *object) { return zdrawing::zdraw_objectObtainObjectType(object); }
    static QString name(void *object)
    {
        char *text = nullptr;
        zdrawing::zdraw_objectObtainDisplayName(object, &text);
        const QString shown = QString::fromUtf8(text ? text : "");
        zdrawing::zdraw_freeString(text);
        return shown;
    }
    static ZDrawRect bounds(void *object)
    {
        ZDrawRect r{};
        zdrawApi<ZBool (*)(void *, ZDrawRect *)>("zdraw_api_objectObtainBounds")(object, &r);
        return r;
    }
    static bool selected(void *object) { return zdrawing::zdraw_objectObtainSelected(object) != 0; }
    // The object's bounds in the canvas view's own pixels.
    QRect onScreen(void *object) const
    {
        const ZDrawRect b = bounds(object);
        TVFControlRect diagram{};
        diagram.origin.x = int(b.x);
        diagram.origin.y = int(b.y);
        diagram.size.width = int(b.width);
        diagram.size.height = int(b.height);
        TVFControlRect control{};
        meru::vf_controlDiagramSpaceToControlSpaceRect(window->CanvasView()->VFControlHandle(), &diagram, &control);
        return QRect(control.origin.x, control.origin.y, control.size.width, control.size.height);
    }

    // The names the object list shows at its top level, in order.
    QStringList listedNames() const
    {
        QStringList names;
        QTreeWidget *tree = window->ObjectListFrame()->VTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        return names;
    }
    // The names of the page's top-level objects in the object list's order:
    // the library lists them bottom first.
    QStringList libraryNames() const
    {
        QStringList names;
        for (void *object : objects())
            names << name(object);
        return names;
    }

    void *chartNamed(const QString &chartName)
    {
        for (int i = 0; i < facade.chartsWorkspaceFormObtainNumberOfCharts(service); ++i) {
            void *chart = facade.chartsWorkspaceFormObtainChart(service, i);
            if (facade.chartsWorkspaceFormObtainChartName(service, chart) == chartName)
                return chart;
        }
        return nullptr;
    }

    // Selects exactly these objects through the object list.
    void selectInList(const std::vector<void *> &chosen)
    {
        TZDrawObjectListFrame *list = window->ObjectListFrame();
        list->VTree()->clearSelection();
        for (void *object : chosen) {
            QTreeWidgetItem *row = list->ItemOfObject(object);
            ASSERT_NE(row, nullptr);
            row->setSelected(true);
        }
    }

    TChartsDashboardDesignForm *window = nullptr;
};

} // namespace dashboardtest
