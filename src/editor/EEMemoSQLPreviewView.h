// The code editor as the read-only statement view of the save dialog with
// the statement preview: highlighted in the dialect of the designer's
// connection type, with the editor options applied, no line numbers and no
// folding; Esc in it closes the dialog and its copy button copies the text.
//
// Main thread only.
#pragma once

// Hands the editor view to the save dialog; once at start-up.
void InstallEEMemoSQLPreviewView();
