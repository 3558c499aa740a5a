// The named PNG pictures that windows load by name, and the modules that
// hold them: the program itself first, then the resource-only libraries
// libresgrid and libresvista. Names ignore ASCII letter case.
//
// A picture may come in three sizes: the plain name for 96 pixels per inch,
// the name followed by "_150" for up to 150 % and "_200" above. The search
// asks one module for the variants that suit a scale factor, largest first,
// and takes the first module that has any of them.
//
// The program's own pictures are compiled into this library. A resource-only
// library is searched once its loader has handed over its lookup (the
// library's loader does so when it loads the file and takes it back when it
// frees it); until then the library counts as having no pictures.
//
// Main thread only.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

enum class TResourceModule : quint8 { Program, Resgrid, Resvista };

// The PNG bytes of an upper- or mixed-case name, empty when the module has
// no such picture.
using TResourceLookup = std::function<QByteArray(const QByteArray &name)>;

// Replaces the lookup of a module; an empty lookup makes the module hold
// nothing. The program module starts with the compiled-in pictures.
void SetResourceModuleLookup(TResourceModule module, TResourceLookup lookup);
TResourceLookup ResourceModuleLookup(TResourceModule module);
// The lookup over the compiled-in pictures of the program.
TResourceLookup ProgramResourceLookup();

// The PNG bytes of a picture of one module; empty when absent.
QByteArray ModuleResource(TResourceModule module, const QString &name);

// In one module: with a scale above 1.5 the "_200" variant, then above 1.0
// the "_150" variant, then the plain name. The first name found, or empty.
QString FindScaledResource(TResourceModule module, const QString &name, double scale);

struct TFoundResource {
    TResourceModule Module;
    QString Name;
};

// FindScaledResource over the program, then libresgrid, then libresvista.
std::optional<TFoundResource> FindResourceInModules(const QString &name, double scale);

// The decoded picture of a found resource; null when it cannot be decoded.
QImage LoadResourcePicture(const TFoundResource &found);
// The picture of the name's variant for the scale; null when there is none.
QImage LoadScaledResourcePicture(const QString &name, double scale);
// The same as a pixmap for a control of that scale: a larger variant
// carries the scale as its device pixel ratio, so it shows at the plain
// variant's size.
QPixmap LoadScaledResourcePixmap(const QString &name, double scale);

// A window icon, with a picture for each scale the named resource has;
// empty when there is none.
QIcon ResourceIcon(const QString &name);
// The program's own icon.
QIcon ProgramIcon();
