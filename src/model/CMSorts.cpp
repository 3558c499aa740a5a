#include "CMSorts.h"

using namespace libkorInterface;

void *TCMSorts::insertSort(qint32 index) { return insertNewObject(SortsPropertySorts, Sort, index); }

void TCMSorts::removeSortAtIndex(qint32 index) { removeObjectAtIndex(SortsPropertySorts, index, true); }

void TCMSorts::removeSort(void *pSort) { removeObject(SortsPropertySorts, pSort, true); }

void TCMSorts::removeAllSort() { removeAllObjects(SortsPropertySorts, true); }
