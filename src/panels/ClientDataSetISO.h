// TClientDataSet_ISO: an in-memory table whose date, time and date-time
// fields show and take their values as ISO text, whatever the user's date
// format: "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd" and "hh:nn:ss". The grid view
// of a property panel keeps its rows in one.
//
// The text setters accept exactly that form (a date-time field also a date
// alone, and times without seconds); any other text raises EConvertError
// and the field keeps its value. An empty text makes the field null. Main
// thread only, like every dataset.
#pragma once

#include "ClientDataSet.h"
#include "DataSetFields.h"

class TDateTimeField_ISO : public TDateTimeField {
protected:
    QString GetText(bool displayText) override;
    void SetAsStringValue(const QString &value) override;
};

class TDateField_ISO : public TDateField {
protected:
    QString GetText(bool displayText) override;
    void SetAsStringValue(const QString &value) override;
};

class TTimeField_ISO : public TTimeField {
protected:
    QString GetText(bool displayText) override;
    void SetAsStringValue(const QString &value) override;
};

class TClientDataSet_ISO : public TClientDataSet {
protected:
    TFieldClass GetFieldClass(TFieldType fieldType) override;
};
