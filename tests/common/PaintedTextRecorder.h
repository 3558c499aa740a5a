// A paint device that keeps the texts drawn on it and their pen colours, so
// a test can read what a widget paints without looking at pixels.
#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QSize>
#include <QStringList>

// Records text through Qt's own painting path: a QPainter opened on a TextRecorder gets its
// engine, which remembers the current pen and appends a DrawnText for each text item it is handed.
// Paths, polygons and pixmaps are dropped. The list is not cleared between paintings, so a
// recorder used twice holds the texts of both, in drawing order.
struct DrawnText {
    QString text;
    QColor color;
};

class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<DrawnText> texts() const { return m_engine.texts; }
    QStringList strings() const
    {
        QStringList out;
        for (const DrawnText &drawn : m_engine.texts)
            out << drawn.text;
        return out;
    }
    // The whole text must match; the first match wins, and an invalid colour means it was not
    // drawn.
    QColor colorOf(const QString &text) const
    {
        for (const DrawnText &drawn : m_engine.texts) {
            if (drawn.text == text)
                return drawn.color;
        }
        return {};
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDepth: return 32;
        // At 96 dpi a 12 point font measures 16 pixels (12 * 96 / 72), whatever screen the test
        // runs on.
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            // The state's pen counts only when flagged dirty; otherwise the last one still
            // applies.
            if (state.state() & QPaintEngine::DirtyPen)
                pen = state.pen();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            texts.push_back({item.text(), pen.color()});
        }
        Type type() const override { return QPaintEngine::User; }
        QPen pen;
        QList<DrawnText> texts;
    };
    QSize m_size;
    // Mutable because paintEngine() is const yet must hand out a pointer through which painting
    // changes the engine.
    mutable Engine m_engine;
};
