// The one-time tour hint: a popover with a feature icon, a one-line caption
// and a close image. Closing it with the close image records in the
// current user's settings store (a DWORD 1 under RegistryKey and
// RegistryValueName) that it was shown; a hint whose flag reads true is
// never made again. Keys outside "Software\Brevandt\Zelmora" are neither
// read nor written. Main thread only.
#pragma once

#include "Popover.h"

class QLabel;
class QFrame;

class THintPopoverInfo : public TPopoverInfo
{
public:
    QString Caption;
    int ImageIndex = -1;
    QString ImageResourceName;
    QString RegistryKey;
    QString RegistryValueName;
};

class THintPopover : public TPopover
{
    Q_OBJECT

public:
    explicit THintPopover(QWidget *AOwner);
    ~THintPopover() override;

    // The popover owns its description from the moment it is given.
    THintPopoverInfo *HintInfo() const { return FHintInfo; }
    void SetHintInfo(THintPopoverInfo *AInfo);

    TPopoverInfo *GetPopoverInfo() override { return FHintInfo; }
    // Writes the flag, then closes the popover.
    void imgCloseClick();
    virtual void WriteAlreadyShow(bool Value);
    virtual void SetAlreadyShow(bool AAlreadyShow) { WriteAlreadyShow(AAlreadyShow); }
    // The flag as stored; false for a key outside the program's, a missing
    // key or a missing value.
    static bool AlreadyShow(const QString &ARegKey, const QString &ARegValueName);

    QFrame *plMain;
    QLabel *imgFeature;
    QLabel *laFeature;
    QLabel *imgClose;

protected:
    void ApplyBorderStyle() override;
    QRect PlacementArea(const QRect &AWorkArea) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    THintPopoverInfo *FHintInfo = nullptr;
};

// The prefix every hint key must have.
inline const QString HintRegistryKeyPrefix = QStringLiteral("Software\\Brevandt\\Zelmora");
