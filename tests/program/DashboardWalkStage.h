// The dashboard designer set up so that each of its commands has something
// to act on: four objects on the first page, at places and sizes that no
// alignment or spreading leaves as they are, three of them selected (not
// the second from the bottom, so that restacking them changes the order),
// stacked and named so that no two of the object list's orders agree, the
// guides shown and the chart list shown with a chart chosen. What the
// designer holds beyond its picture is read out as one text.
#pragma once

#include "CCZelmora.h"
#include "ChartsDashboardDesignForm.h"
#include "DashboardDesignSupport.h"
#include "InfoPageControlFrame.h"
#include "ShortCutOverlay.h"
#include "ZDrawObjectListFrame.h"
#include "ZDrawingApi.h"
#include "ZelmoraCollectionFrame.h"
#include "libkor.h"
#include "libtarn.h"
#include "libzdrawing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QStringList>
#include <QTreeWidget>

#include <dlfcn.h>

#include <array>
#include <vector>

namespace dashboardwalk {

// The places the four objects are put back to before each command, bottom
// first: no two of the chosen ones share an edge or a centre, and they are
// not evenly spread either way.
inline constexpr std::array<ZDrawRect, 4> Places{{{20, 20, 560, 320},
                                                  {600, 20, 360, 320},
                                                  {100, 400, 200, 120},
                                                  {700, 600, 300, 80}}};
// The objects selected, by their place in the stacking, bottom first.
inline constexpr std::array<int, 3> Chosen{0, 2, 3};

class DashboardWalkStage {
public:
    explicit DashboardWalkStage(TChartsDashboardDesignForm *form) : FForm(form) {}

    void *page() const { return FForm ? tarn::dv_obtainPageDiagramAtIndex(FForm->DVDashboardHandle(), 0) : nullptr; }

    // The page's top-level objects, bottom first.
    std::vector<void *> objects() const
    {
        std::vector<void *> all;
        void *shown = page();
        if (!shown)
            return all;
        for (int i = 0; i < zdrawing::zdraw_obtainObjectListCount(shown, nullptr); ++i)
            all.push_back(zdrawing::zdraw_obtainObjectListObject(shown, nullptr, i));
        return all;
    }

    // Puts the first page back in front with four objects at their places,
    // the chosen ones selected, and a chart chosen in the chart list.
    void put()
    {
        if (!FForm || !page())
            return;
        // The shortcut sheet lies over the whole window: closed as a user
        // closes it, so that what the next command changes shows.
        if (TShortCutOverlay *sheet = FormShortCutOverlay(FForm); sheet && sheet->isVisible())
            QTest::keyClick(sheet, Qt::Key_Escape);
        if (FForm->CurrentPageIndex() != 0)
            FForm->SetActivePage(page());
        // Labels named to sort in among the charts by name, and apart from
        // them by type.
        for (int added = int(objects().size()); added < int(Places.size()); ++added)
            if (tarn::dv_pasteTextToDiagram(FForm->DVDashboardHandle(), page(), "Note", 0))
                zdrawing::zdraw_objectSetDisplayName(page(), objects().back(), FPasted++ % 2 ? "Zulu" : "Alpha");
        // A chart at the bottom, so that the stacking is no order by type.
        std::vector<void *> all = objects();
        if (!all.empty() && zdrawing::zdraw_objectObtainObjectType(all.front()) != ZDrawKindChart)
            for (void *object : all)
                if (zdrawing::zdraw_objectObtainObjectType(object) == ZDrawKindChart) {
                    zdrawing::zdraw_unselectAllObjects(page());
                    ZBool on = 1;
                    zdrawing::zdraw_objectSetSelected(page(), object, &on);
                    tarn::dv_bringSelectedDashboardObjectsToBack(FForm->DVDashboardHandle(), page());
                    all = objects();
                    break;
                }
        static const auto setBounds =
            reinterpret_cast<ZBool (*)(void *, void *, const ZDrawRect *)>(dlsym(LibzdrawingHandle(), "zdraw_api_objectSetBounds"));
        for (size_t i = 0; i < Places.size() && i < all.size() && setBounds; ++i)
            setBounds(page(), all[i], &Places[i]);
        zdrawing::zdraw_unselectAllObjects(page());
        for (int i : Chosen)
            if (i < int(all.size())) {
                ZBool on = 1;
                zdrawing::zdraw_objectSetSelected(page(), all[size_t(i)], &on);
            }
        // Both panes shown (the View menu's first two entries), so that the
        // commands of their controls are offered.
        const QList<QAction *> view = FForm->ObtainViewActionClients();
        for (int pane = 0; pane < 2 && pane < view.size(); ++pane)
            if (view.at(pane)->isCheckable() && !view.at(pane)->isChecked())
                view.at(pane)->trigger();
        // The guide kinds are offered while the guides are shown.
        if (!FForm->acShowAlignmentGuide()->isChecked())
            FForm->acShowAlignmentGuide()->trigger();
        if (!FForm->ChartListPanel()->isVisible())
            FForm->ShowChartList(true);
        TZelmoraCollectionFrame *charts = FForm->ChartListFrame();
        if (charts->ObtainSelectedCollectionItemList().isEmpty())
            charts->SetSelection(0, 0);
    }

    // Puts the stage and keeps it: what the last command (or the putting
    // itself) left queued may still come, and a page command's page-list
    // refresh selects its page tile, which takes the focus and with it the
    // chart chosen in the chart list. The stage is put again until a moment
    // of the window's own work leaves it as it was put.
    void putToStay()
    {
        for (int round = 0; round < 10; ++round) {
            put();
            const QString stood = state();
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 200)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (state() == stood)
                return;
        }
    }

    // The zoom, the pages, the first page's objects with their places,
    // stacking and selection, the object list's order and the charts chosen.
    QString state() const
    {
        if (!FForm)
            return QStringLiteral("(gone)");
        static const auto bounds =
            reinterpret_cast<ZBool (*)(void *, ZDrawRect *)>(dlsym(LibzdrawingHandle(), "zdraw_api_objectObtainBounds"));
        QStringList placed;
        for (void *object : objects()) {
            ZDrawRect r{};
            if (bounds)
                bounds(object, &r);
            placed << QStringLiteral("%1@%2,%3,%4x%5%6")
                          .arg(quintptr(object), 0, 16)
                          .arg(r.x)
                          .arg(r.y)
                          .arg(r.width)
                          .arg(r.height)
                          .arg(zdrawing::zdraw_objectObtainSelected(object) ? QStringLiteral("*") : QString());
        }
        QStringList listed;
        QTreeWidget *tree = FForm->ObjectListFrame()->VTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            listed << tree->topLevelItem(i)->text(0);
        return QStringLiteral("zoom %1 fit %2, pages %3 at %4, objects %5, listed %6, charts chosen %7, refresh %8 "
                              "every %9, pane page %10")
            .arg(FForm->ObtainZoomPercent())
            .arg(FForm->acZoomFit()->isChecked())
            .arg(tarn::dv_obtainPageDiagramsCount(FForm->DVDashboardHandle()))
            .arg(FForm->CurrentPageIndex())
            .arg(placed.join(QLatin1Char(' ')), listed.join(QLatin1Char('|')))
            .arg(FForm->ChartListFrame()->ObtainSelectedCollectionItemList().size())
            .arg(lastRefresh())
            .arg(int(FForm->IntervalType()))
            .arg(paneShown());
    }

    // The page the properties pane shows.
    QString paneShown() const
    {
        const auto *pane = FForm->findChild<TInfoPageControlFrame *>(QStringLiteral("plInfoPageControl"));
        return pane && pane->ActivePage() ? pane->ActivePage()->Caption : QString();
    }

    // When the dashboard's data was last refreshed (Unix seconds).
    qint64 lastRefresh() const
    {
        void *accessor = CoreFacade && FForm ? CoreFacade->beginReadAccess(FForm->ObjectHandle()) : nullptr;
        if (!accessor)
            return 0;
        const qint64 value = kor::objectReadInt64(accessor, dashboarddesign::DashboardLastRefreshTime, -1);
        CoreFacade->endAccess(accessor);
        return value;
    }

private:
    QPointer<TChartsDashboardDesignForm> FForm;
    int FPasted = 0;
};

} // namespace dashboardwalk
