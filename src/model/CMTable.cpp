#include "CMTable.h"

#include "CMListAccess.h"

TCMTable::TCMTable() = default;
TCMTable::~TCMTable() = default;

quint32 TCMTable::getFieldsCount() { return CMListCount(*this, FFieldsPropertyIndex); }
void *TCMTable::getFieldAtIndex(qint32 index) { return CMListItem(*this, FFieldsPropertyIndex, index); }
quint32 TCMTable::getIndexesCount() { return CMListCount(*this, FIndexesPropertyIndex); }
void *TCMTable::getIndexAtIndex(qint32 index) { return CMListItem(*this, FIndexesPropertyIndex, index); }
quint32 TCMTable::getForeignKeysCount() { return CMListCount(*this, FForeignKeysPropertyIndex); }
void *TCMTable::getForeignKeyAtIndex(qint32 index) { return CMListItem(*this, FForeignKeysPropertyIndex, index); }
quint32 TCMTable::getUniquesCount() { return CMListCount(*this, FUniquesPropertyIndex); }
void *TCMTable::getUniqueAtIndex(qint32 index) { return CMListItem(*this, FUniquesPropertyIndex, index); }
quint32 TCMTable::getChecksCount() { return CMListCount(*this, FChecksPropertyIndex); }
void *TCMTable::getCheckAtIndex(qint32 index) { return CMListItem(*this, FChecksPropertyIndex, index); }
quint32 TCMTable::getExcludesCount() { return CMListCount(*this, FExcludesPropertyIndex); }
void *TCMTable::getExcludeAtIndex(qint32 index) { return CMListItem(*this, FExcludesPropertyIndex, index); }
quint32 TCMTable::getRulesCount() { return CMListCount(*this, FRulesPropertyIndex); }
void *TCMTable::getRuleAtIndex(qint32 index) { return CMListItem(*this, FRulesPropertyIndex, index); }
quint32 TCMTable::getTriggersCount() { return CMListCount(*this, FTriggersPropertyIndex); }
void *TCMTable::getTriggerAtIndex(qint32 index) { return CMListItem(*this, FTriggersPropertyIndex, index); }

TCMTable_SQLITE::TCMTable_SQLITE()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FVirtualGroupPropertyIndex = 3;
    FFieldsPropertyIndex = 5;
    FIndexesPropertyIndex = 7;
    FForeignKeysPropertyIndex = 8;
    FUniquesPropertyIndex = 9;
    FChecksPropertyIndex = 10;
    FTriggersPropertyIndex = 11;
}
