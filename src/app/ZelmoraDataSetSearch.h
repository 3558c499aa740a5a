// The search bar's walk through a dataset: the next or previous cell whose
// value holds a text, row by row and field by field over the fields the
// grid chooses, and the search for a column by its title. Also the guard
// that puts an in-memory table back on the record it was on.
#pragma once

#include <QList>
#include <QString>

class TClientDataSet;
class TDataSet;
class TField;

// The field of the current record (first fields) or, walking the records
// forward or backward and wrapping round once, of another record (all
// fields) whose value holds text; nullptr when none does. On success the
// dataset stands on that record. A value equal to ignoreValue never
// matches; wholeValue asks for an exact (case-sensitive) value.
TField *FindInDataSet(TDataSet *dataSet, const QList<TField *> &currentRecordFields,
                      const QList<TField *> &allFields, const QString &text, bool forward, bool wholeValue,
                      bool caseSensitive, const QString &ignoreValue);

// The first field of firstFields, else of secondFields, whose title holds
// text, ignoring the case of ASCII letters; nullptr for none.
TField *FindInCurrentRecord(TDataSet *dataSet, const QList<TField *> &firstFields,
                            const QList<TField *> &secondFields, const QString &text);

// Puts the table back on the record it was on when the guard was made, or
// on its first record when that one is gone.
class TZelmoraBookmark {
public:
    explicit TZelmoraBookmark(TClientDataSet *ADataSet);
    ~TZelmoraBookmark();
    TZelmoraBookmark(const TZelmoraBookmark &) = delete;
    TZelmoraBookmark &operator=(const TZelmoraBookmark &) = delete;

private:
    TClientDataSet *FDataSet;
    qint32 FOldRecNo;
};
