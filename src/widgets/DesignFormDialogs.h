// The designer windows ask their questions (save changes?, the name of a new
// object, a warning, the save dialog with the statement preview) through
// hooks that the form layer cannot fill itself, as it lies below the dialog
// layer. This hands the dialogs of this layer down to it.
#pragma once

// Main thread, once at start-up, before the first designer opens.
void InstallDesignFormDialogs();
