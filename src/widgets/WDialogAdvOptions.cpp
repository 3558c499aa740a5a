/*
 * Builds and reads a two-way tree: each option holds its child collection by value, and that
 * collection points back to the option. The shorter Add calls fill in the missing values and end
 * in the three-argument one, which stores the new option.
 */
#include "WDialogAdvOptions.h"

TWDialogAdvOptions::TWDialogAdvOptions(TWDialogAdvOption *AParent) : FParent(AParent) {}

// Defined here because deleting the unique_ptr items needs the complete option type, which the
// header only declares before this class.
TWDialogAdvOptions::~TWDialogAdvOptions() = default;

TWDialogAdvOption *TWDialogAdvOptions::GetItem(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FItems[std::size_t(AIndex)].get() : nullptr;
}

TWDialogAdvOption *TWDialogAdvOptions::Add()
{
    return Add(QString(), TWDialogAdvControlClass::None, false);
}

TWDialogAdvOption *TWDialogAdvOptions::Add(const QString &ACaption, bool ADefault)
{
    return Add(ACaption, TWDialogAdvControlClass::CheckBox, ADefault);
}

TWDialogAdvOption *TWDialogAdvOptions::Add(const QString &ACaption, TWDialogAdvControlClass AControlClass,
                                           bool ADefault)
{
    // Each option has its own heap block, so returned pointers and the back pointers of child
    // collections stay valid when the vector grows.
    FItems.push_back(std::make_unique<TWDialogAdvOption>(this, ACaption, AControlClass, ADefault));
    return FItems.back().get();
}

TWDialogAdvOption::TWDialogAdvOption(TWDialogAdvOptions *ACollection, const QString &ACaption,
                                     TWDialogAdvControlClass AControlClass, bool ADefault)
    : Caption(ACaption), Default(ADefault), ControlClass(AControlClass), FCollection(ACollection), FOptions(this)
{
}

bool TWDialogAdvOption::IsExclusiveOption() const
{
    const TWDialogAdvOption *parent = ParentOption();
    return parent
           && (parent->ControlClass == TWDialogAdvControlClass::None
               || parent->ControlClass == TWDialogAdvControlClass::GroupBox);
}
