// The combo box of AI configurations (provider picture, name, and the model
// in grey), chat sessions (the picture of their configuration's provider and
// their name) or plain texts, with an optional check mark at the current
// item, a flat look with a hover highlight, a read-only mode and widths fitted
// to its items.
//
// It frees only the configuration copies LoadConfigList made, on the next
// load and when it goes; objects that its users add stay theirs. Main
// thread.
#pragma once

#include "DarkThemeInputControls.h"

#include <QList>
#include <QSet>

class TCMAIAssistantConfig;
class TCMAIAssistantChatSession;

class TAIAssistantComboBox : public TComboBox
{
    Q_OBJECT

public:
    explicit TAIAssistantComboBox(QWidget *AOwner = nullptr);
    ~TAIAssistantComboBox() override;

    bool DrawChecked = false;
    bool DrawHover = false;
    bool Flat = false;
    QString NoItemString;
    QString NoItemSelectedString;

    bool ReadOnly() const { return FReadOnly; }
    // True also disables the box; false leaves it as it is.
    void SetReadOnly(bool AValue);

    // Replaces the items by copies of the configurations, made here.
    void LoadConfigList(const QList<TCMAIAssistantConfig *> &AConfigList);
    // Items whose objects stay their owner's.
    void AddConfigItem(TCMAIAssistantConfig *AConfig);
    void AddSessionItem(TCMAIAssistantChatSession *ASession);
    void AddTextItem(const QString &AText);
    TCMAIAssistantConfig *ConfigAt(int AIndex) const;
    TCMAIAssistantChatSession *SessionAt(int AIndex) const;
    int IndexOfConfig(const QString &AConfigUUID) const;
    // The closed box's width for the current item, and the list's width.
    int ObtainFitWidth() const;
    int ObtainFitDropDownWidth() const;
    int ObtainItemWidth(int AIndex, bool AEdit) const;
    // The open list's width (0: as wide as the box); the list stays on the
    // screen however wide it is asked to be.
    void SetDropDownWidth(int AWidth) { FDropDownWidth = AWidth; }
    void showPopup() override;
    // The item drawn with a check mark: the current one, also when the
    // program chose it while the box's signals were blocked.
    int CurrentIndex() const { return currentIndex(); }
    // The configurations this box made and still owns.
    int OwnedCount() const { return int(FOwned.size()); }

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;

private:
    void FreeOwned();
    bool FReadOnly = false;
    bool FHover = false;
    int FDropDownWidth = 0;
    QSet<TCMAIAssistantConfig *> FOwned;
};
