// TWDialogAdvOptions: a tree of option descriptions handed to a message
// dialog. ShowConfirmDialog turns it into the dialog's advanced block of
// check boxes, radio buttons, labels and group boxes, and can carry a
// confirmation text that must be ticked before OK; the workspace window's
// question dialog reads a flat collection as its list of buttons.
//
// The caller owns the tree: it builds it before the call, reads each
// option's Result after it and frees it (freeing the root frees every
// level). Control points at the control a dialog made for the option and
// must not be used once that dialog is gone. Main thread only.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QWidget;
class TWDialogAdvOption;

// The kind of control a dialog makes for an option; None is a plain
// grouping item without a control of its own.
enum class TWDialogAdvControlClass { None, CheckBox, RadioButton, Label, GroupBox, Button };

class TWDialogAdvOptions
{
public:
    explicit TWDialogAdvOptions(TWDialogAdvOption *AParent = nullptr);
    ~TWDialogAdvOptions();
    TWDialogAdvOptions(const TWDialogAdvOptions &) = delete;
    TWDialogAdvOptions &operator=(const TWDialogAdvOptions &) = delete;

    // The confirmation text (root collection only); empty means no
    // confirmation box.
    QString ConfirmCaption;

    // The option whose children this collection holds; none for the root.
    TWDialogAdvOption *Parent() const { return FParent; }

    int Count() const { return int(FItems.size()); }
    TWDialogAdvOption *GetItem(int AIndex) const;

    // A plain grouping item: no caption, no control.
    TWDialogAdvOption *Add();
    // A check-box option.
    TWDialogAdvOption *Add(const QString &ACaption, bool ADefault);
    TWDialogAdvOption *Add(const QString &ACaption, TWDialogAdvControlClass AControlClass, bool ADefault);

private:
    TWDialogAdvOption *FParent = nullptr;
    std::vector<std::unique_ptr<TWDialogAdvOption>> FItems;
};

class TWDialogAdvOption
{
public:
    TWDialogAdvOption(TWDialogAdvOptions *ACollection, const QString &ACaption,
                      TWDialogAdvControlClass AControlClass, bool ADefault);

    QString Caption;
    // The initial checked state; for a button, whether it is the default one.
    bool Default = false;
    // The checked state of the option's control when the dialog was
    // confirmed.
    bool Result = false;
    QWidget *Control = nullptr;
    TWDialogAdvControlClass ControlClass = TWDialogAdvControlClass::None;

    TWDialogAdvOptions &Options() { return FOptions; }
    const TWDialogAdvOptions &Options() const { return FOptions; }
    // The collection holding this option.
    TWDialogAdvOptions *Collection() const { return FCollection; }
    // The option whose child this is; none for a top-level option.
    TWDialogAdvOption *ParentOption() const { return FCollection ? FCollection->Parent() : nullptr; }
    bool IsTopLevel() const { return ParentOption() == nullptr; }
    bool HasChildren() const { return FOptions.Count() > 0; }
    // Check boxes directly under a grouping item or a group box exclude
    // each other; the children of a check box or radio button depend on it.
    bool IsExclusiveOption() const;

private:
    TWDialogAdvOptions *FCollection = nullptr;
    TWDialogAdvOptions FOptions;
};
