// A 1,000-point line chart drawn into a 1920x1080 image by the chart
// renderer, the way a snapshot or a full-screen dashboard redraw does it.
// The table is pivoted, the axes laid out and the line drawn on every run;
// the best and the median of the runs are reported against the goal of one 60 Hz frame (16 ms).
//
//   chart_render_bench [points] [runs]      (default 1000, 30)
#include "render/ChartRenderer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no window is shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int points = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;

    tarn::ChartTable table;
    table.columns = {{"Day", tarn::ColumnRole::Dimension, tarn::ColumnType::DateTime},
                     {"Load", tarn::ColumnRole::Measure, tarn::ColumnType::Number}};
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < points; ++i)
        table.rows.append({start.addDays(i), 500 + 300 * std::sin(i / 40.0) + (i % 17) * 6});

    tarn::ChartStyle style;
    style.type = tarn::ChartType::Line;
    style.title = QStringLiteral("Load per day");

    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int run = 0; run < runs + 1; ++run) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&image);
        tarn::renderChart(painter, QRectF(0, 0, 1920, 1080), table, style);
        painter.end();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (run > 0) // the first run loads fonts and glyph caches
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double best = times.front();
    const double median = times[times.size() / 2];
    std::printf("points %d, runs %d, image 1920x1080\nbest %.2f ms, median %.2f ms, worst %.2f ms (goal: median under 16 ms, one 60 Hz frame)\n",
                points, runs, best, median, times.back());
    return median < 16 ? 0 : 1;
}
