// A small diagram for the diagram-library tests: a fixed extent, and a record
// of what the library asked of it.
#pragma once

#include "libmeru.h"

#include <QStringList>

#include <vector>

struct TestDiagram {
    int width = 1000;
    int height = 800;
    std::int32_t hoverCursor = vfCursorDefault;
    bool takesPresses = false;

    void *diagram = nullptr;
    const TVFDiagramHost *host = nullptr;
    std::vector<double> drawScales;
    std::vector<TVFControlRect> drawAreas;
    std::vector<std::int32_t> mouseKinds;
    std::uint32_t lastKeyMask = 0;
    QStringList inputValues;
    std::uint64_t inputWords[2] = {0, 0};
    bool disposed = false;

    static TVFDiagramClass makeClass()
    {
        TVFDiagramClass cls{};
        cls.size = sizeof cls;
        cls.attach = [](void *owner, void *diagram, const TVFDiagramHost *host) {
            static_cast<TestDiagram *>(owner)->diagram = diagram;
            static_cast<TestDiagram *>(owner)->host = host;
        };
        cls.getSize = [](void *owner, TVFControlSize *size) {
            size->width = static_cast<TestDiagram *>(owner)->width;
            size->height = static_cast<TestDiagram *>(owner)->height;
        };
        cls.draw = [](void *owner, void *, const TVFControlRect *area, double scale) {
            static_cast<TestDiagram *>(owner)->drawScales.push_back(scale);
            static_cast<TestDiagram *>(owner)->drawAreas.push_back(*area);
        };
        cls.hitTest = [](void *owner, const TVFControlPoint *, std::int32_t *cursor) -> void * {
            *cursor = static_cast<TestDiagram *>(owner)->hoverCursor;
            return nullptr;
        };
        cls.mouse = [](void *owner, void *, std::int32_t kind, std::int32_t, const TVFControlPoint *,
                       std::uint32_t keyMask) -> ZBool {
            auto *self = static_cast<TestDiagram *>(owner);
            self->mouseKinds.push_back(kind);
            self->lastKeyMask = keyMask;
            return self->takesPresses;
        };
        cls.rightClick = [](void *, void *, const TVFControlPoint *point, TVFDiagramRightClickParam *param) {
            param->clientContextType = 7;
            param->clientContext = reinterpret_cast<void *>(std::intptr_t(point->x));
        };
        cls.inputReceived = [](void *owner, void *, std::uint64_t word1, std::uint64_t word2, std::int32_t count,
                               const char *const *values) {
            auto *self = static_cast<TestDiagram *>(owner);
            self->inputWords[0] = word1;
            self->inputWords[1] = word2;
            self->inputValues.clear();
            for (int i = 0; i < count; ++i)
                self->inputValues << QString::fromUtf8(values[i]);
        };
        cls.dispose = [](void *owner) { static_cast<TestDiagram *>(owner)->disposed = true; };
        return cls;
    }

    // Makes the library diagram.
    void create()
    {
        static const TVFDiagramClass cls = makeClass();
        meru::vf_diagramCreate(&cls, this);
    }
};
