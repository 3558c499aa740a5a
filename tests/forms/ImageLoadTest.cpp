// Picture loading: the choice of the resource variant by scale, the search
// over the program and the resource libraries, sizing, the image
// collections, and replaying the bindings after a DPI change.
#include "BaseForm.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "ResourceLibraries.h"
#include "ResourcePictures.h"
#include "ServerProducts.h"
#include "UIRoutines.h"

#include <QBuffer>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>

namespace {

// Checks how a picture name and a scale lead to the pixels a control shows. The fixture replaces
// the three modules' lookups with tables of one-colour PNGs, so the colour of a result tells which
// variant was chosen and its size tells how it was scaled. Loading searches the modules, sizes the
// picture for the form's DPI and, if asked, records a binding that the form replays when its DPI
// changes. Other tests use the real libraries and image collections, which the fixture's tables
// would hide.
QByteArray solidPng(int width, int height, Qt::GlobalColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QColor centreColor(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    // The middle lies away from the edges, where scaling could blend colours. An empty pixmap
    // gives an invalid colour, which matches none of the expected ones.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Replaces the modules' pictures for a test and gives the real ones back.
class PictureModules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            FSaved[i] = ResourceModuleLookup(TResourceModule(i));
    }
    void TearDown() override
    {
        // Needed even after a failed check: the lookups set by setModule hold a pointer to this
        // fixture and would outlive it.
        for (int i = 0; i < 3; ++i)
            SetResourceModuleLookup(TResourceModule(i), FSaved[i]);
    }

    // Pictures by upper-case name; every query is logged as "module:NAME".
    void setModule(TResourceModule module, QMap<QByteArray, QByteArray> pictures)
    {
        // Indexed by the module's value, so the order must follow the enumeration: program 0,
        // resgrid 1, resvista 2.
        static const char *const names[] = {"program", "resgrid", "resvista"};
        // The table is copied into the lookup, so the caller's map may go. Its keys must be upper
        // case, since the name asked for is converted before the search; a name not found gives an
        // empty array.
        SetResourceModuleLookup(module, [this, pictures, module](const QByteArray &name) {
            // Logged as it was asked for, before the conversion to upper case and whether or not a
            // picture exists, so misses show up in the search order too.
            Queries << QStringLiteral("%1:%2").arg(QLatin1String(names[int(module)]), QString::fromLatin1(name));
            return pictures.value(name.toUpper());
        });
    }

    // "PIC" in three sizes and colours: plain red 16, "_150" green 24,
    // "_200" blue 32.
    void setThreeSizes()
    {
        setModule(TResourceModule::Program, {{"PIC", solidPng(16, 16, Qt::red)},
                                             {"PIC_150", solidPng(24, 24, Qt::green)},
                                             {"PIC_200", solidPng(32, 32, Qt::blue)}});
        // Both libraries get empty tables, so a real picture of the same name cannot answer
        // instead.
        setModule(TResourceModule::Resgrid, {});
        setModule(TResourceModule::Resvista, {});
    }

    // Grows over the whole test and is not cleared between searches, so a test comparing the full
    // list should search once.
    QStringList Queries;

private:
    // Holds each lookup at the index of its module, the same index TearDown uses to put it back.
    std::array<TResourceLookup, 3> FSaved;
};

// ---- Names and small routines.

TEST(ResourceNames, ScaledNameByPixelsPerInch)
{
    // The limits belong to the lower step: 96 still takes the plain name and 144 still "_150",
    // while 97 and 145 move on to the next. Below 96 there is no smaller variant.
    const std::pair<int, const char *> cases[] = {
        {72, "Logo"}, {96, "Logo"}, {97, "Logo_150"}, {120, "Logo_150"},
        {144, "Logo_150"}, {145, "Logo_200"}, {192, "Logo_200"},
    };
    for (const auto &[ppi, expected] : cases)
        EXPECT_EQ(ObtainScaledResourceName(QStringLiteral("Logo"), ppi), QLatin1String(expected)) << ppi;
    EXPECT_EQ(ObtainThemedResourceName(QStringLiteral("Logo"), true), QStringLiteral("Logo_DARK"));
    EXPECT_EQ(ObtainThemedResourceName(QStringLiteral("Logo"), false), QStringLiteral("Logo"));
}

TEST(UIRoutines, BlendColors)
{
    EXPECT_EQ(BlendColors(0x000000, 0x0000FF, 0.5), 0x000080u); // 127.5 rounds to 128
    EXPECT_EQ(BlendColors(0x000000, 0x000003, 0.5), 0x000002u); // 1.5 to 2
    // Halves go to the even neighbour, so 2.5 falls to 2 while 1.5 rises to 2; plain rounding up
    // would give 3 here.
    EXPECT_EQ(BlendColors(0x000000, 0x000005, 0.5), 0x000002u); // 2.5 to 2
    // Each channel moves a quarter of the way: 0x10 towards 0x30 gives 0x18, 0x20 stays, and 0x30
    // towards 0x10 gives 0x28.
    EXPECT_EQ(BlendColors(0x102030, 0x302010, 0.25), 0x182028u);
    // Out of range ratios answer a colour unchanged, a system colour too.
    EXPECT_EQ(BlendColors(clBtnFace, 0x0000FF, 0), clBtnFace);
    EXPECT_EQ(BlendColors(0x0000FF, clWindow, 1.5), clWindow);
}

TEST(UIRoutines, RemoveAcceleratorChars)
{
    // A mark in parentheses goes with them but leaves the space before it, as in "Save ". A
    // doubled mark becomes one real character, a trailing mark is dropped, and without the closing
    // parenthesis only the mark itself goes.
    const std::pair<const char *, const char *> cases[] = {
        {"&File", "File"}, {"Save (&S)", "Save "}, {"A&&B", "A&B"}, {"(&X)", ""},
        {"End&", "End"},   {"No marks", "No marks"}, {"a(&b", "a(b"},
    };
    for (const auto &[caption, expected] : cases)
        EXPECT_EQ(RemoveAcceleratorChars(QLatin1String(caption)), QLatin1String(expected)) << caption;
}

TEST(UIRoutines, PointHitTestsSeeOnlyShownControls)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    form->resize(200, 100);
    auto *label = new QLabel(form);
    label->setGeometry(10, 10, 50, 20);
    auto *first = new QLineEdit(form);
    first->setGeometry(100, 10, 50, 20);
    auto *second = new QLineEdit(form);
    // Lies exactly over the first edit, so the point tested is inside both and the answer depends
    // on child order and visibility.
    second->setGeometry(100, 10, 50, 20);
    // The tests look at visibility, so the form has to be shown before the points are tried.
    form->show();

    const QPoint inEdits = first->mapToGlobal(QPoint(5, 5));
    EXPECT_TRUE(IsPointInVisibleControl(first, inEdits));
    EXPECT_FALSE(IsPointInVisibleControl(label, inEdits));
    // The child created first is found, although the later one is drawn above it.
    EXPECT_EQ(FindChildControlAtPoint(form, QLineEdit::staticMetaObject, inEdits), first);
    first->hide();
    EXPECT_FALSE(IsPointInVisibleControl(first, inEdits));
    // Hiding the first edit lets the search go on to the next match instead of ending with
    // nothing.
    EXPECT_EQ(FindChildControlAtPoint(form, QLineEdit::staticMetaObject, inEdits), second);
    EXPECT_EQ(FindChildControlAtPoint(form, QLabel::staticMetaObject, inEdits), nullptr);
    form->Free();
}

// ---- The search.

TEST_F(PictureModules, ProgramIsAskedForEveryVariantBeforeTheLibraries)
{
    setModule(TResourceModule::Program, {});
    setModule(TResourceModule::Resgrid, {{"LOGO", solidPng(16, 16, Qt::red)}});
    setModule(TResourceModule::Resvista, {{"LOGO_200", solidPng(32, 32, Qt::blue)}});

    // 1.75 is above 1.5, so each module is asked for "_200", then "_150", then the plain name.
    // Resgrid answers with its plain picture, and the better fitting "_200" in resvista is not
    // asked for.
    const auto found = FindResourceInModules(QStringLiteral("Logo"), 1.75);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Module, TResourceModule::Resgrid);
    EXPECT_EQ(found->Name, QStringLiteral("Logo"));
    EXPECT_EQ(Queries, (QStringList{"program:Logo_200", "program:Logo_150", "program:Logo", "resgrid:Logo_200",
                                    "resgrid:Logo_150", "resgrid:Logo"}));
}

TEST_F(PictureModules, FirstModuleWithAnyVariantWinsAndExactly150PercentNeverTakes200)
{
    setModule(TResourceModule::Program, {{"MIX", solidPng(16, 16, Qt::red)}, {"MIX_200", solidPng(32, 32, Qt::blue)}});
    setModule(TResourceModule::Resgrid, {{"MIX_150", solidPng(24, 24, Qt::green)}});
    setModule(TResourceModule::Resvista, {{"ONLYVISTA", solidPng(16, 16, Qt::red)}});

    // At exactly 1.5 the search starts with "_150". The program lacks it and falls back to its
    // plain picture, passing over its own "_200" as well as the "_150" in resgrid.
    EXPECT_EQ(FindResourceInModules(QStringLiteral("MIX"), 1.5)->Name, QStringLiteral("MIX"));
    EXPECT_EQ(FindResourceInModules(QStringLiteral("MIX"), 1.5)->Module, TResourceModule::Program);
    EXPECT_EQ(FindResourceInModules(QStringLiteral("MIX"), 1.51)->Name, QStringLiteral("MIX_200"));
    EXPECT_EQ(FindResourceInModules(QStringLiteral("ONLYVISTA"), 1.0)->Module, TResourceModule::Resvista);
    // A name that no module knows gives an empty result, which callers must test before using it.
    EXPECT_FALSE(FindResourceInModules(QStringLiteral("NOWHERE"), 2.0));
}

// The variant and the device size a picture gets without SizeToFit.
TEST_F(PictureModules, PictureTableByPixelsPerInch)
{
    setThreeSizes();
    struct Case {
        int ppi;
        Qt::GlobalColor variant;
        int size;
    };
    // The size is 16 times ppi / 96, rounded, whichever variant supplies the pixels. At 120 that
    // is 20, scaled down from the green 24; at 145 it is 24.17, so 24, taken from the blue 32.
    const Case cases[] = {
        {96, Qt::red, 16},    {97, Qt::green, 16},  {120, Qt::green, 20}, {144, Qt::green, 24},
        {145, Qt::blue, 24},  {168, Qt::blue, 28},  {192, Qt::blue, 32},
    };
    auto *form = TBaseForm::Create<TBaseForm>();
    auto *image = new QLabel(form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ppi);
        // The picture is not bound, so it is loaded again after each change instead of being
        // replayed by the form.
        form->ChangeMonitorDpi(c.ppi);
        LoadImageFromResourceName(form, image, QStringLiteral("pic"), false, false);
        const QPixmap pixmap = image->pixmap();
        EXPECT_EQ(pixmap.size(), QSize(c.size, c.size));
        EXPECT_EQ(centreColor(pixmap), QColor(c.variant));
        // The ratio makes the pixmap take up the same logical size at each DPI.
        EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), c.ppi / 96.0);
    }
    form->Free();
}

TEST_F(PictureModules, SizeToFitFillsTheControlAndAButtonKeepsThePicturesOwnSize)
{
    setThreeSizes();
    auto *form = TBaseForm::Create<TBaseForm>();
    form->ChangeMonitorDpi(144);
    auto *image = new QLabel(form);
    image->resize(40, 30);
    LoadImageFromResourceName(form, image, QStringLiteral("PIC"), true, false);
    // The label measures 40 by 30 logical units, which at 144 DPI is 60 by 45 device pixels. The
    // square picture is stretched to fill it, not kept in proportion.
    EXPECT_EQ(image->pixmap().size(), QSize(60, 45));

    auto *button = new QToolButton(form);
    LoadImageFromResourceName(form, button, QStringLiteral("PIC"), true, false);
    // The request to fit is not applied to the button: the icon stays at the plain picture's 16
    // logical units.
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
    // Asking for 16 units at a ratio of 1.5 needs 24 pixels, which is the green variant.
    EXPECT_EQ(centreColor(button->icon().pixmap(QSize(16, 16), 1.5)), QColor(Qt::green));

    QImage graphic(10, 8, QImage::Format_ARGB32);
    LoadImageFromResourceName(form, &graphic, QStringLiteral("PIC"), true, false);
    // An image passed as target keeps its own 10 by 8 pixels, and the picture is drawn to fill
    // them.
    EXPECT_EQ(graphic.size(), QSize(10, 8));
    EXPECT_EQ(graphic.pixelColor(5, 4), QColor(Qt::green));
    form->Free();
}

TEST_F(PictureModules, WithoutPlainVariantThePictureKeepsItsOwnSize)
{
    setModule(TResourceModule::Program, {{"ODD_150", solidPng(24, 24, Qt::green)}});
    auto *form = TBaseForm::Create<TBaseForm>();
    form->ChangeMonitorDpi(120);
    auto *image = new QLabel(form);
    LoadImageFromResourceName(form, image, QStringLiteral("ODD"), false, false);
    // The plain picture sets the size to scale from. With a plain 16 the result at 120 DPI would
    // be 20; without one the 24 pixels stay as they are.
    EXPECT_EQ(image->pixmap().size(), QSize(24, 24));
    form->Free();
}

TEST_F(PictureModules, NothingOutsideABaseFormAndNothingForAMissingPicture)
{
    setThreeSizes();
    QDialog plain;
    auto *outside = new QLabel(&plain);
    // The dialog is no base form, so there is no DPI to load for and nowhere to keep the binding;
    // the label stays empty.
    LoadImageFromResourceName(outside, outside, QStringLiteral("PIC"), false, true);
    EXPECT_TRUE(outside->pixmap().isNull());

    auto *form = TBaseForm::Create<TBaseForm>();
    auto *image = new QLabel(form);
    LoadImageFromResourceName(form, image, QStringLiteral("MISSING"), false, true);
    EXPECT_TRUE(image->pixmap().isNull());
    // A binding was asked for, but a picture that is not found leaves none behind, so a later DPI
    // change has nothing to replay.
    EXPECT_TRUE(form->ImageCollector()->ImageDict.isEmpty());
    form->Free();
}

TEST(ImageLoad, ParentBaseFormCrossesEmbeddedFormsButNotOtherWindows)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    auto *embedded = TBaseForm::Create<TBaseForm>();
    auto *panel = new QWidget(form);
    // The Qt::Widget flag makes the form a child inside the panel and not a window. The search
    // from its label ends at this nearest form and does not go on to the outer one.
    embedded->setParent(panel, Qt::Widget);
    auto *inEmbedded = new QLabel(embedded);
    auto *dialog = new QDialog(form);
    auto *inDialog = new QLabel(dialog);
    EXPECT_EQ(TImageLoadFunctions::GetParentBaseForm(inEmbedded), embedded);
    EXPECT_EQ(TImageLoadFunctions::GetParentBaseForm(panel), form);
    // The dialog has the form as parent but is a window of its own, and the search stops at that
    // border.
    EXPECT_EQ(TImageLoadFunctions::GetParentBaseForm(inDialog), nullptr);
    form->Free();
}

// ---- Bindings and DPI changes.

TEST_F(PictureModules, BoundPicturesFollowADpiChangeAndOthersStayAsTheyWere)
{
    setThreeSizes();
    auto *form = TBaseForm::Create<TBaseForm>();
    auto *fromList = new QLabel(form);
    LoadImageFromImageList(il16x16, form, fromList, 711, true);
    auto *fitted = new QLabel(form);
    fitted->resize(20, 20);
    LoadImageFromResourceName(form, fitted, QStringLiteral("PIC"), true, true);
    auto *unbound = new QLabel(form);
    LoadImageFromResourceName(form, unbound, QStringLiteral("PIC"), false, false);
    auto *unbinding = new QLabel(form);
    LoadImageFromResourceName(form, unbinding, QStringLiteral("PIC"), false, true);
    // Removes the binding but leaves the picture already shown, as the 16 pixels after the DPI
    // change confirm.
    UnbindImageFromControl(form, unbinding);
    auto *freed = new QLabel(form);
    LoadImageFromResourceName(form, freed, QStringLiteral("PIC"), false, true);
    // The binding has to go with the label, or the replay below would reach a deleted control.
    delete freed;
    // An icon is no widget, so its binding is kept in a separate dictionary from those of the
    // controls.
    QIcon icon;
    LoadImageFromImageList(il16x16, form, &icon, 712, true);
    ASSERT_EQ(fromList->pixmap().size(), QSize(16, 16));
    ASSERT_EQ(fitted->pixmap().size(), QSize(20, 20));

    // Replays the bindings at a scale of 1.5: the list picture goes from 16 to 24 pixels and the
    // fitted one from 20 to 30.
    form->ChangeMonitorDpi(144);
    EXPECT_EQ(fromList->pixmap().size(), QSize(24, 24));
    // Only the pixels grow; the label keeps its logical size, so the layout does not move.
    EXPECT_EQ(fromList->size(), QSize(16, 16));
    EXPECT_EQ(fitted->pixmap().size(), QSize(30, 30));
    EXPECT_EQ(centreColor(fitted->pixmap()), QColor(Qt::green));
    EXPECT_EQ(unbound->pixmap().size(), QSize(16, 16));
    EXPECT_EQ(unbinding->pixmap().size(), QSize(16, 16));
    EXPECT_EQ(icon.availableSizes().value(0), QSize(24, 24));
    // The two left are the list picture and the fitted one. The unbound, the released and the
    // deleted label have no entry, and the icon is not counted here.
    EXPECT_EQ(form->ImageCollector()->ImageDict.size(), 2);

    // The form does not own the icon, so its binding is taken back explicitly while both still
    // exist.
    UnbindImageFromControl(form, &icon);
    EXPECT_TRUE(form->ImageCollector()->ImageGraphicDict.isEmpty());
    form->Free();
}

TEST(ImageLoad, StockIconsAndPictureFiles)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    auto *icon = new QLabel(form);
    LoadStockIcon(form, icon, IDI_HAND, true);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    auto *unknown = new QLabel(form);
    // An identifier without a stock icon leaves the label empty and raises no error.
    LoadStockIcon(form, unknown, 1, true);
    EXPECT_TRUE(unknown->pixmap().isNull());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    QImage wide(100, 30, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(path));
    auto *picture = new QLabel(form);
    // The box is 40 units square and the file 100 by 30, so the picture is scaled by 0.4 to 40 by
    // 12 while the label itself becomes square.
    LoadImageFromPath(form, picture, path, QStringLiteral("CHECKBOX_ON"), 40, true);
    EXPECT_EQ(picture->size(), QSize(40, 40));
    EXPECT_EQ(picture->pixmap().size(), QSize(40, 12)); // scaled by its width
    auto *fallback = new QLabel(form);
    // The file does not exist, so the named resource is shown in its place, enlarged to the same
    // 40 units.
    LoadImageFromPath(form, fallback, dir.filePath(QStringLiteral("none.png")), QStringLiteral("CHECKBOX_ON"), 40,
                      true);
    EXPECT_EQ(fallback->pixmap().size(), QSize(40, 40));

    // At twice the scale all three sources are replayed, the file and its replacement too: 32
    // becomes 64, 40 by 12 becomes 80 by 24, and 40 becomes 80.
    form->ChangeMonitorDpi(192);
    EXPECT_EQ(icon->pixmap().size(), QSize(64, 64));
    EXPECT_EQ(picture->pixmap().size(), QSize(80, 24));
    EXPECT_EQ(fallback->pixmap().size(), QSize(80, 80));
    form->Free();
}

// ---- The image collections.

TEST(ImageCollections, NamedImagesKeepTheirIndexesAndHaveThreeSources)
{
    const TImageCollection *small = ImageCollection16x16();
    EXPECT_EQ(small->Count(), 757); // up to the unlocked picture of the dashboard object list
    EXPECT_EQ(small->Name(711), QStringLiteral("TB_Search_Close"));
    EXPECT_EQ(small->Name(712), QStringLiteral("TB_Search_Close_DM"));
    // Names are found whatever their case.
    EXPECT_EQ(small->IndexOf(QStringLiteral("tb_search_dm")), 717);
    // Indexes may be free: such a one has an empty name and a null image, and the later ones keep
    // their places.
    EXPECT_TRUE(small->Name(0).isEmpty());
    EXPECT_EQ(small->Name(153), QStringLiteral("Field_Number"));
    EXPECT_TRUE(small->GetSourceImage(0, 16, 16).isNull());
    EXPECT_EQ(small->Name(650), QStringLiteral("Page_New"));
    EXPECT_EQ(small->Name(654), QStringLiteral("Profile_New")); // the connection editor's "+"
    // A discovered member that answered and one that did not.
    EXPECT_EQ(small->Name(410), QStringLiteral("Member_Online"));
    EXPECT_EQ(small->Name(167), QStringLiteral("Member_Offline"));
    // The chart designer's fields tree: field types, group kinds and the
    // design button.
    QList<int> named = {650, 654, 167, 410, 1, 151, 153, 155, 173, 268, 406, 455, 503, 548, 567};
    // The workspace tool bar: new chart, dashboard, data source and
    // parameter, save and the theme switch.
    named << 651 << 652 << 653 << 655 << 704 << 739;
    // The pipeline window's tool bar.
    named << 573 << 577 << 578 << 589 << 678 << 686 << 687 << 737;
    for (int index = 708; index <= 717; ++index)
        named.append(index);
    // The dashboard page objects and the object list's lock button.
    named << 289 << 292 << 294 << 295 << 425 << 444 << 482 << 484 << 496 << 619 << 756;
    // Indexes are written into the callers as numbers, so each one used has to have a picture at
    // each size asked for.
    for (int index : named) {
        // 20 is not among the source sizes 16, 24 and 32, so it checks that a picture is made to
        // the size requested.
        for (int size : {16, 20, 24, 32}) {
            const QImage source = small->GetSourceImage(index, size, size);
            EXPECT_EQ(source.size(), QSize(size, size)) << index << " " << size;
        }
    }
    const TImageCollection *large = ImageCollection32x32();
    EXPECT_EQ(large->Name(0), QStringLiteral("Object_Form"));
    // The form, and the first and last of the dashboard's shape pictures.
    for (int index : {0, 84, 103})
        for (int size : {32, 48, 64})
            EXPECT_EQ(large->GetSourceImage(index, size, size).size(), QSize(size, size)) << index;

    // A list of 16 units at 120 DPI hands out 20 pixels, since 16 times 1.25 is 20.
    TVirtualImageList list(nullptr, small, 16, 120);
    EXPECT_EQ(list.Width(), 20);
    EXPECT_EQ(list.GetPixmap(708).size(), QSize(20, 20));
    // Indexes on either side of the valid range give a null pixmap, so callers need no range check
    // of their own.
    EXPECT_TRUE(list.GetPixmap(-1).isNull());
    EXPECT_TRUE(list.GetPixmap(5000).isNull());
}

// ---- The resource libraries themselves.

TEST_F(PictureModules, LoadedResourceLibrariesHandOutTheirPictures)
{
    LoadResgrid();
    LoadResvista();
    // Asserted, because the searches below cannot succeed unless both libraries are loaded.
    ASSERT_EQ(ResgridLoadStatus(), 3);
    ASSERT_EQ(ResvistaLoadStatus(), 3);
    // The name is given in lower case here and in upper case further down, so the real lookup has
    // to ignore case too.
    EXPECT_FALSE(ModuleResource(TResourceModule::Resgrid, QStringLiteral("grid_sort_asc")).isEmpty());

    const auto sort = FindResourceInModules(QStringLiteral("GRID_SORT_DESC"), 2.0);
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->Module, TResourceModule::Resgrid);
    EXPECT_EQ(LoadResourcePicture(*sort).size(), QSize(32, 32));
    const auto arrow = FindResourceInModules(QStringLiteral("TASK_ARROW"), 1.25);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->Module, TResourceModule::Resvista);
    EXPECT_EQ(arrow->Name, QStringLiteral("TASK_ARROW_150"));
    // The picture comes in its own 24 pixels. The scale of 1.25 chose the variant, but the loading
    // does not resize it to 20.
    EXPECT_EQ(LoadResourcePicture(*arrow).size(), QSize(24, 24));

    UnloadResgrid();
    UnloadResvista();
    // After unloading, a lookup answers with an empty array, and the search across the modules
    // finds nothing either.
    EXPECT_TRUE(ModuleResource(TResourceModule::Resgrid, QStringLiteral("GRID_SORT_ASC")).isEmpty());
    EXPECT_FALSE(FindResourceInModules(QStringLiteral("TASK_ARROW"), 1.0));
}

TEST(ProgramPictures, CheckBoxesComeInThreeSizes)
{
    for (const char *name : {"CHECKBOX_ON", "CHECKBOX_OFF", "CHECKBOX_SEMI", "CHECKBOX_DISABLED_ON",
                             "CHECKBOX_DISABLED_OFF", "CHECKBOX_DISABLED_SEMI"}) {
        // The suffixes go with 100, 150 and 200 percent of 16 pixels, so each file must really
        // have the size its name promises.
        const std::pair<const char *, int> variants[] = {{"", 16}, {"_150", 24}, {"_200", 32}};
        for (const auto &[suffix, size] : variants) {
            QImage picture;
            // A missing resource gives no data, the image stays empty and the size check below
            // fails with the full name.
            picture.loadFromData(ModuleResource(TResourceModule::Program, QLatin1String(name) + QLatin1String(suffix)));
            EXPECT_EQ(picture.size(), QSize(size, size)) << name << suffix;
        }
    }
}

// Items made before they know their window (the source tree's nodes) take
// their pictures straight from the collection, at every source size.
TEST(ImageCollectionIcon, CarriesEverySourceSizeAndIsNullWithoutImage)
{
    const TImageCollection *collection = ImageCollection16x16();
    const QIcon view = CollectionIcon(collection, collection->IndexOf(QStringLiteral("Object_View")));
    ASSERT_FALSE(view.isNull());
    // The icon carries the stored sizes alone, so 20 is not among them; Qt picks a fitting one
    // when the icon is painted.
    EXPECT_EQ(view.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(24, 24), QSize(32, 32)}));
    // An index without an image gives a null icon and not an icon with empty pictures, so callers
    // can test isNull().
    EXPECT_TRUE(CollectionIcon(collection, 2).isNull()) << "a free index";
    EXPECT_TRUE(CollectionIcon(collection, -1).isNull());
    EXPECT_TRUE(CollectionIcon(nullptr, 503).isNull());
}

// The trees of connections show every kind of node with a picture: each
// connection type closed and opened, databases, schemas, folders, clouds,
// projects and the new-query row.
TEST(ImageCollectionIcon, EveryConnectionTreeNodeHasAPicture)
{
    const TImageCollection *collection = ImageCollection16x16();
    // These nodes have fixed indexes; those of the connection types are added from the product
    // table, so a new row there is covered without a change here.
    QList<int> indexes = {128, 137, 139, 352, 396, 407, 421, 422};
    for (const zabi::ServerProductRow &row : zabi::ServerProductRows)
        if (row.connType != libkorInterface::ccUnknown)
            indexes << row.imageClosed << row.imageOpened;
    for (int index : indexes)
        EXPECT_FALSE(CollectionIcon(collection, index).isNull()) << index;
}

} // namespace
