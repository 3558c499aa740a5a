// The bounds of a range rule of the mapped field, as the add-rule dialog and
// the source-values popup edit them: a lower and an upper bound (an empty
// bound is open), an include flag for each and the rule's preview, which
// follows every change. For a date or time source field each bound has a
// "..." button that trades its text edit for a date picker, a time picker or
// both, for good: the bound's text is then the pickers' value as
// "yyyy-mm-dd", "hh:nn:ss" or "yyyy-mm-dd hh:nn:ss".
#pragma once

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class TMappedFieldRangeEditor : public QWidget {
    Q_OBJECT
public:
    explicit TMappedFieldRangeEditor(QWidget *parent);

    // With splitLines a preview with both bounds takes two lines.
    void SetSplitPreview(bool splitLines);
    // Back to the two text edits; "..." buttons only for a date or time type.
    void SetSourceFieldType(qint32 sourceFieldType);
    // The width of the bound edits beside a "..." button and without one
    // (0: as the layout gives).
    void SetBoundEditWidths(int withBrowse, int withoutBrowse);
    // What "..." does: the bound's text goes into its pickers (today or the
    // current time where it does not read) and the pickers replace the edit.
    void SwitchBoundToPickers(bool upper);
    void SetRange(const QString &lower, const QString &upper, bool includeLower, bool includeUpper);
    QString LowerBound() const;
    QString UpperBound() const;
    bool IncludeLowerBound() const;
    bool IncludeUpperBound() const;

    QLineEdit *LowerBoundEdit() const { return edLowerBound; }
    QLineEdit *UpperBoundEdit() const { return edUpperBound; }
    QCheckBox *IncludeLowerBoundBox() const { return ckIncludeLowerBound; }
    QCheckBox *IncludeUpperBoundBox() const { return ckIncludeUpperBound; }
    QLabel *Preview() const { return laPreviewValue; }
    QPushButton *BrowseButton(bool upper) const { return upper ? btUpperBoundBrowse : btLowerBoundBrowse; }
    QDateEdit *DatePicker(bool upper) const { return upper ? dtUpperBoundDate : dtLowerBoundDate; }
    QTimeEdit *TimePicker(bool upper) const { return upper ? dtUpperBoundTime : dtLowerBoundTime; }

signals:
    // A bound now shows both a date and a time picker: one line more.
    void BoundGrewALine();

private:
    void UpdatePreview();
    QString BoundText(bool upper) const;

    QLineEdit *edLowerBound = nullptr;
    QLineEdit *edUpperBound = nullptr;
    QCheckBox *ckIncludeLowerBound = nullptr;
    QCheckBox *ckIncludeUpperBound = nullptr;
    QLabel *laPreviewValue = nullptr;
    QPushButton *btLowerBoundBrowse = nullptr;
    QPushButton *btUpperBoundBrowse = nullptr;
    QDateEdit *dtLowerBoundDate = nullptr;
    QDateEdit *dtUpperBoundDate = nullptr;
    QTimeEdit *dtLowerBoundTime = nullptr;
    QTimeEdit *dtUpperBoundTime = nullptr;
    qint32 FSourceFieldType = 0;
    int FEditWidthWithBrowse = 0;
    int FEditWidthWithoutBrowse = 0;
    bool FSplitPreview = false;
};
