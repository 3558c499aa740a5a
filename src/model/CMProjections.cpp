#include "CMProjections.h"

using namespace libkorInterface;

void *TCMProjections::insertProjection(qint32 index)
{
    return insertNewObject(ProjectionsPropertyProjections, Projection, index);
}

void TCMProjections::removeProjectionAtIndex(qint32 index)
{
    removeObjectAtIndex(ProjectionsPropertyProjections, index, true);
}

void TCMProjections::removeProjection(void *pProjection)
{
    removeObject(ProjectionsPropertyProjections, pProjection, true);
}

void TCMProjections::removeAllProjection() { removeAllObjects(ProjectionsPropertyProjections, true); }
