// TChartsDataSourceCustomChangeTypeFieldForm: the modal dialog that adds or
// edits a type-changed field of a data source: the values of one source
// field converted to another field type; for a text source also how dates,
// times and numbers are written in it.
//
// Each choice is written into the working copy at once and previewed 100 ms
// after the first change of a burst (one sample of the source and the same
// value converted); the name is written on OK, which commits the copy.
#pragma once

#include "CustomFieldForm.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTimer;
class QWidget;
class TCMChartsDataSourceCustomChangeTypeField;
class TCMChartsFieldDataFormat;

class TChartsDataSourceCustomChangeTypeFieldForm : public TChartsDataSourceCustomFieldForm {
    Q_OBJECT
public:
    explicit TChartsDataSourceCustomChangeTypeFieldForm(QWidget *AOwner = nullptr);

    // Field nil: a new field after DependingField (a field UUID, may be
    // empty); else an edit of that field, whose source field is lost when
    // IsBroken.
    void PrepareShow(void *WorkspaceDesignFormHandle, void *DataSourceHandle, void *ChartsCustomChangeTypeFieldHandle,
                     const QString &DependingField, bool IsBroken);

    // The group a field type is shown under ("Number", "Date" ...).
    static QString GetFieldTypeGroupText(qint32 fieldType);

    QComboBox *TargetFieldTypeCombo() const { return cbTargetFieldType; }
    QComboBox *SourceFieldCombo() const { return cbSourceFieldName; }
    QComboBox *DateOrderCombo() const { return cbDateOrder; }
    QLineEdit *DateDelimiterEdit() const { return edDateDelimiter; }
    QLabel *DataFormatTitle() const { return laSourceFieldDataFormat; }
    QLabel *SourcePreview() const { return laSourceFieldPreviewValue; }
    QLabel *SourcePreviewTitle() const { return laSourceFieldPreviewTitle; }
    QLabel *TargetPreview() const { return laTargetFieldPreviewValue; }
    QLabel *TargetPreviewTitle() const { return laTargetFieldPreviewTitle; }
    QLabel *ErrorImage() const { return imError; }
    QTimer *PreviewTimer() const { return ttPreview; }
    // Previews started so far.
    int PreviewCount() const { return FPreviewCount; }

    void btOKClick();
    void UpdatePreview();

protected:
    void FormCreate() override;
    void ApplyTheme() override;
    void EnableControls() override;
    void DisableControls() override;
    void FormDestroy() override;

private:
    void CreateSettingControls();
    int LayoutSettings(QGridLayout *grid);
    void BuildPreview(QGridLayout *grid, int row);
    void AlignPreviewValues();
    void CreatePreviewTimer();
    void ConnectControls();
    void SetLocalization();
    void LoadStep(void *copy, const QStringList &names, const QList<qint32> &types);
    void UpdateSourceFieldType(qint32 fieldType);
    void UpdateTargetPreviewTitle();
    void cbSourceFieldNameChange();
    // Writes one setting into the copy, or into its data format, now and
    // starts the preview delay. The wrapper handed over holds the access
    // bracket: a write through another wrapper would not reach the copy.
    void WriteAndPreview(const std::function<void(TCMChartsDataSourceCustomChangeTypeField &field)> &write);
    void WriteFormatAndPreview(const std::function<void(TCMChartsFieldDataFormat &format)> &write);
    void StartPreviewDelay();

    QWidget *plMain = nullptr;
    QComboBox *cbTargetFieldType = nullptr;
    QComboBox *cbSourceFieldName = nullptr;
    QLabel *imError = nullptr;
    QLabel *laTargetFieldName = nullptr;
    QLabel *laTargetFieldType = nullptr;
    QLabel *laSourceFieldName = nullptr;
    QLabel *laSourceFieldDataFormat = nullptr;
    QList<QWidget *> FDataFormatControls;
    QLabel *laDateOrder = nullptr;
    QLabel *laDateTimeOrder = nullptr;
    QLabel *laDateDelimiter = nullptr;
    QLabel *laTimeDelimiter = nullptr;
    QLabel *laDecimalSymbol = nullptr;
    QLabel *laThousandSeparator = nullptr;
    QComboBox *cbDateOrder = nullptr;
    QComboBox *cbDateTimeOrder = nullptr;
    QLineEdit *edDateDelimiter = nullptr;
    QLineEdit *edTimeDelimiter = nullptr;
    QLineEdit *edDecimalSymbol = nullptr;
    QLineEdit *edThousandSeparator = nullptr;
    QLabel *laPreview = nullptr;
    QLabel *laSourceFieldPreviewTitle = nullptr;
    QLabel *laSourceFieldPreviewValue = nullptr;
    QLabel *laTargetFieldPreviewTitle = nullptr;
    QLabel *laTargetFieldPreviewValue = nullptr;
    QTimer *ttPreview = nullptr;
    QGridLayout *FPreviewGrid = nullptr;

    void *FFieldDataFormatHandle = nullptr;
    bool FIsBroken = false;
    QString FOrigSourceFieldName;
    qint32 FOrigSourceFieldType = 7; // ChartsFieldTypeString
    int FPreviewCount = 0;
    // A preview runs; a change asked for another one while it ran.
    bool FPreviewRunning = false;
    bool FPreviewAgain = false;
};
