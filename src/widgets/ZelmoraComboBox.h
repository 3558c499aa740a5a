// TZelmoraComboBox: a combo box whose items are texts with the model
// objects they stand for. With the custom pop-up for objects, its list
// shows the items as a tree, indented by each object's level (cloud,
// project, connection), and only objects of the target class can be
// chosen; the others are headings. The objects are not owned.
#pragma once

#include "CMBase.h"

#include <QComboBox>

class TZelmoraComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TZelmoraComboBox(QWidget *parent = nullptr);

    bool UseCustomPopup() const { return FUseCustomPopup; }
    void SetUseCustomPopup(bool value);
    bool CustomPopupForObject() const { return FCustomPopupForObject; }
    void SetCustomPopupForObject(bool value);
    TCMBaseClass CustomPopupTargetClass() const { return FCustomPopupTargetClass; }
    void SetCustomPopupTargetClass(TCMBaseClass value);

    void AddItem(const QString &text, TCMBase *object);
    void InsertItem(int index, const QString &text, TCMBase *object);
    void DeleteItem(int index);
    TCMBase *ItemObject(int index) const;
    // The chosen object; nil when nothing is chosen.
    TCMBase *SelectedObject() const { return ItemObject(currentIndex()); }
    // The tree level of an object: 0 for clouds and the local project, 1
    // for cloud projects, 2 for what is inside a project.
    static int ObjectLevel(const TCMBase *object);

private:
    // Indentation and whether each item can be chosen, from the settings.
    void ApplyItemLook(int index);
    void ApplyLook();

    bool FUseCustomPopup = false;
    bool FCustomPopupForObject = false;
    TCMBaseClass FCustomPopupTargetClass = nullptr;
};
