/*
 * Searches a dataset's cells for a text by moving the dataset itself, so a successful search
 * leaves it on the record found; a separate routine looks up a column by its title. FindInDataSet
 * tests the fields given for the current record first and only then walks, with the controls
 * disabled for the length of the walk. The bookmark class is independent of the search: it notes a
 * record number and returns the table to it when destroyed.
 */
#include "ZelmoraDataSetSearch.h"

#include "ClientDataSet.h"
#include "DataSet.h"
#include "ZelmoraRoutines_Strings.h"

namespace {

// Upper-cases the ASCII letters only, as the search bar compares.
QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

// The ignored value is tested first, exactly and with case, so it wins over both kinds of match.
// With wholeValue set, caseSensitive has no effect.
bool matches(TField *field, const QString &text, bool wholeValue, bool caseSensitive, const QString &ignoreValue)
{
    const QString value = field->AsString();
    if (value == ignoreValue)
        return false;
    if (wholeValue)
        return NaturalCompareStr(text, value) == 0;
    if (caseSensitive)
        return value.contains(text);
    return asciiUpper(value).contains(asciiUpper(text));
}

TField *firstMatch(const QList<TField *> &fields, const QString &text, bool wholeValue, bool caseSensitive,
                   const QString &ignoreValue)
{
    for (TField *field : fields)
        if (field && matches(field, text, wholeValue, caseSensitive, ignoreValue))
            return field;
    return nullptr;
}

// Re-enables the dataset's controls however the walk ends.
class ControlsOff {
public:
    explicit ControlsOff(TDataSet *dataSet) : m_dataSet(dataSet) { m_dataSet->DisableControls(); }
    ~ControlsOff() { m_dataSet->EnableControls(); }

private:
    TDataSet *m_dataSet;
};

} // namespace

TField *FindInDataSet(TDataSet *dataSet, const QList<TField *> &currentRecordFields,
                      const QList<TField *> &allFields, const QString &text, bool forward, bool wholeValue,
                      bool caseSensitive, const QString &ignoreValue)
{
    if (!dataSet || dataSet->RecordCount() == 0)
        return nullptr;
    if (TField *found = firstMatch(currentRecordFields, text, wholeValue, caseSensitive, ignoreValue))
        return found;

    ControlsOff controlsOff(dataSet);
    const TBookmark start = dataSet->GetBookmark();
    int wraps = 0;
    for (;;) {
        if (forward) {
            dataSet->Next();
            if (dataSet->Eof()) {
                dataSet->First();
                ++wraps;
            }
        } else {
            dataSet->Prior();
            if (dataSet->Bof()) {
                dataSet->Last();
                ++wraps;
            }
        }
        // A second wrap means the walk went round without meeting its start, and ends it rather
        // than letting it run for ever.
        if (wraps > 1)
            return nullptr;
        if (TField *found = firstMatch(allFields, text, wholeValue, caseSensitive, ignoreValue))
            return found;
        // Compared only after the fields were tried, so the starting record is searched once more,
        // over allFields, before the walk gives up on that same record.
        if (dataSet->CompareBookmarks(dataSet->GetBookmark(), start) == 0)
            return nullptr;
    }
}

TField *FindInCurrentRecord(TDataSet *, const QList<TField *> &firstFields, const QList<TField *> &secondFields,
                            const QString &text)
{
    const QString wanted = asciiUpper(text);
    for (const QList<TField *> *fields : {&firstFields, &secondFields})
        for (TField *field : *fields)
            if (field && asciiUpper(field->DisplayLabel()).contains(wanted))
                return field;
    return nullptr;
}

TZelmoraBookmark::TZelmoraBookmark(TClientDataSet *ADataSet) : FDataSet(ADataSet), FOldRecNo(ADataSet->RecNo()) {}

TZelmoraBookmark::~TZelmoraBookmark()
{
    // Record numbers count from 1. If 5 was noted and 3 records remain, 5 > 3 sends the table to
    // record 1; an empty table is not moved.
    if (FOldRecNo <= 0 || FOldRecNo > FDataSet->RecordCount()) {
        if (FDataSet->RecordCount() > 0)
            FDataSet->SetRecNo(1);
    } else {
        FDataSet->SetRecNo(FOldRecNo);
    }
}
