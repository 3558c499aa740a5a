// How far a picture stands out from what it is drawn on: the largest grey
// difference between any pixel and the pixel at the left end of its row,
// which is taken for the ground.
#pragma once

#include <QImage>
#include <QtGlobal>

inline int PictureStandsOut(const QImage &APicture)
{
    int most = 0;
    for (int y = 0; y < APicture.height(); ++y)
        for (int x = 0; x < APicture.width(); ++x)
            most = qMax(most, qAbs(qGray(APicture.pixel(x, y)) - qGray(APicture.pixel(0, y))));
    return most;
}
