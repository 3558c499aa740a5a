// The dark look of a combo box's drop-down list. The list is a window of its
// own, outside the form whose dark flag the dark scroll bars read, so the
// list window carries the flag itself: its scroll bar is then drawn dark and
// repeats a held arrow after 400 ms, then every 50 ms. The list takes the
// dark colours, and one wheel step moves it by exactly one item, whatever
// the size of the step. The light step gives the list back its own look.
// Main thread only.
#pragma once

class QComboBox;

void SetComboListDarkScroll(QComboBox *ACombo, bool ADark);
bool ComboListDarkScroll(const QComboBox *ACombo);
