// The bounds of a range rule of the mapped field, as the add-rule dialog and
// the source-values popup edit them: a lower and an upper bound (an empty
// bound is open), an include flag for each and the rule's preview, which
// follows every change.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

class TMappedFieldRangeEditor : public QWidget {
    Q_OBJECT
public:
    explicit TMappedFieldRangeEditor(QWidget *parent);

    // With splitLines a preview with both bounds takes two lines.
    void SetSplitPreview(bool splitLines);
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

private:
    void UpdatePreview();

    QLineEdit *edLowerBound = nullptr;
    QLineEdit *edUpperBound = nullptr;
    QCheckBox *ckIncludeLowerBound = nullptr;
    QCheckBox *ckIncludeUpperBound = nullptr;
    QLabel *laPreviewValue = nullptr;
    bool FSplitPreview = false;
};
