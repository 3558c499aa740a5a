// The two resource-only libraries, libresvista and libresgrid: loaded at
// start-up and freed at shut-down, with the load pattern of every run-time
// library. They have no entries; each hands out its named PNG pictures
// through its exported lookup, which a successful load hands over to the
// picture search of the windows (ResourcePictures.h) and unloading takes
// back.
#pragma once

#include <QtGlobal>

extern const char *const ResvistaFileName;
extern const char *const ResgridFileName;

// Each unloads first, then loads its file; a file that cannot be loaded is
// reported in an error box ("Missing required library " + file name + ", " +
// the error code) and the routine returns normally.
void LoadResvista();
void LoadResgrid();
// Free the library when loaded; the handle goes and the status becomes 0.
void UnloadResvista();
void UnloadResgrid();

void *ResvistaHandle();
quint8 ResvistaLoadStatus();
void *ResgridHandle();
quint8 ResgridLoadStatus();
