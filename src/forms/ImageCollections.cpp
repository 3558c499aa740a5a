#include "ImageCollections.h"

#include "ServerProducts.h"
#include "ZResources.h"

#include <QtMath>

extern const ZResourceRow ImageCollection16x16Pictures[];
extern const std::uint32_t ImageCollection16x16PicturesCount;
extern const ZResourceRow ImageCollection32x32Pictures[];
extern const std::uint32_t ImageCollection32x32PicturesCount;

namespace {

struct IndexedName {
  int index;
  const char *name;
};

// The images of the 16x16 collection at their fixed indexes. The "_DM"
// images are the dark-theme twins of the image before them. A chart object
// of a workspace has three indexes (its normal and its two marked states),
// which show one picture here; a workspace file's four (local, conflict,
// pending, in step) each show their own.
constexpr IndexedName collection16x16[] = {
    {1, "Object_Pipeline"},
    {4, "Object_Pipeline_New"},
    {7, "Object_Alias"},
    {15, "Field_All"},
    {42, "Object_Workspace"},
    {43, "Object_Chart_Area"},
    {44, "Object_Chart_Area"},
    {45, "Object_Chart_Area"},
    {46, "Object_Chart_Area_Stacked"},
    {47, "Object_Chart_Area_Stacked"},
    {48, "Object_Chart_Area_Stacked"},
    {49, "Object_Chart_Bar_Horizontal"},
    {50, "Object_Chart_Bar_Horizontal"},
    {51, "Object_Chart_Bar_Horizontal"},
    {52, "Object_Chart_Bar_Horizontal_Stacked"},
    {53, "Object_Chart_Bar_Horizontal_Stacked"},
    {54, "Object_Chart_Bar_Horizontal_Stacked"},
    {55, "Object_Chart_Bar_Vertical"},
    {56, "Object_Chart_Bar_Vertical"},
    {57, "Object_Chart_Bar_Vertical"},
    {58, "Object_Chart_Bar_Vertical_Stacked"},
    {59, "Object_Chart_Bar_Vertical_Stacked"},
    {60, "Object_Chart_Bar_Vertical_Stacked"},
    {61, "Object_Workspace_Conflict"},
    {62, "Object_Chart_Control"},
    {63, "Object_Chart_Control"},
    {64, "Object_Chart_Control"},
    {65, "Object_Chart_Donut"},
    {66, "Object_Chart_Donut"},
    {67, "Object_Chart_Donut"},
    {69, "Object_Chart_Gauge"},
    {70, "Object_Chart_Gauge"},
    {71, "Object_Chart_Gauge"},
    {72, "Object_Chart_Heatmap"},
    {73, "Object_Chart_Heatmap"},
    {74, "Object_Chart_Heatmap"},
    {75, "Object_Chart_Kpi"},
    {76, "Object_Chart_Kpi"},
    {77, "Object_Chart_Kpi"},
    {78, "Object_Chart_Line"},
    {79, "Object_Chart_Bar_And_Line"},
    {80, "Object_Chart_Bar_And_Line"},
    {81, "Object_Chart_Bar_And_Line"},
    {82, "Object_Chart_Stacked_Bar_And_Line"},
    {83, "Object_Chart_Stacked_Bar_And_Line"},
    {84, "Object_Chart_Stacked_Bar_And_Line"},
    {85, "Object_Chart_Line"},
    {86, "Object_Chart_Line"},
    {87, "Object_Workspace_Pending"},
    {88, "Object_Chart_Pie"},
    {89, "Object_Chart_Pie"},
    {90, "Object_Chart_Pie"},
    {91, "Object_Chart_Pivot_Table"},
    {92, "Object_Chart_Pivot_Table"},
    {93, "Object_Chart_Pivot_Table"},
    {94, "Object_Workspace_Cloud"},
    {95, "Object_Chart_Scatter"},
    {96, "Object_Chart_Scatter"},
    {97, "Object_Chart_Scatter"},
    {98, "Object_Chart_Table"},
    {99, "Object_Chart_Table"},
    {100, "Object_Chart_Table"},
    {101, "Object_Chart_Tornado"},
    {102, "Object_Chart_Tornado"},
    {103, "Object_Chart_Tornado"},
    {104, "Object_Chart_Treemap"},
    {105, "Object_Chart_Treemap"},
    {106, "Object_Chart_Treemap"},
    {107, "Object_Chart_Trend"},
    {108, "Object_Chart_Trend"},
    {109, "Object_Chart_Trend"},
    {110, "Object_Chart_Value"},
    {111, "Object_Chart_Value"},
    {112, "Object_Chart_Value"},
    {113, "Object_Chart_Waterfall"},
    {114, "Object_Chart_Waterfall"},
    {115, "Object_Chart_Waterfall"},
    {128, "Object_Folder"},
    {134, "Object_Dashboard"},
    {135, "Object_Dashboard"},
    {136, "Object_Dashboard"},
    {137, "Object_Database_Closed"},
    {139, "Object_Database"},
    {146, "Object_DataSource"},
    {147, "Object_DataSource"},
    {148, "Object_DataSource"},
    {151, "Field_DateTime"},
    {153, "Field_Number"},
    {155, "Field_Text"},
    {166, "OV_Error"}, // a source the import cannot read
    {167, "Member_Offline"},
    {173, "Field"},
    // The kinds of imported files: the connections of data sources built
    // on a file show a file.
    {176, "Object_File"},
    {177, "Object_File"},
    {178, "Object_File"},
    {179, "Object_File"},
    {180, "Object_File"},
    {181, "Object_File"},
    {182, "Object_File"},
    {183, "Object_Table"}, // a sheet or table of an import's source
    {184, "Object_File"},
    {185, "Object_File"},
    {229, "Information"},
    // The twenty frames of the loading animation.
    {241, "Loading_01"},
    {242, "Loading_02"},
    {243, "Loading_03"},
    {244, "Loading_04"},
    {245, "Loading_05"},
    {246, "Loading_06"},
    {247, "Loading_07"},
    {248, "Loading_08"},
    {249, "Loading_09"},
    {250, "Loading_10"},
    {251, "Loading_11"},
    {252, "Loading_12"},
    {253, "Loading_13"},
    {254, "Loading_14"},
    {255, "Loading_15"},
    {256, "Loading_16"},
    {257, "Loading_17"},
    {258, "Loading_18"},
    {259, "Loading_19"},
    {260, "Loading_20"},
    {268, "Object_Materialized_View"},
    // The kinds of object of a dashboard page (these and 425 to 496), as
    // its object list shows them.
    {289, "OV_Draw_Group"},
    {292, "OV_Draw_Label"},
    {294, "OV_Draw_Image"},
    {295, "OV_Draw_Container"},
    // Folders: a local one (or one of a kind never synchronised), then a
    // cloud folder in conflict, with changes waiting, and in step.
    {313, "Object_Virtual_Group"},
    {314, "Object_Virtual_Group_Conflict"},
    {315, "Object_Virtual_Group_Pending"},
    {316, "Object_Virtual_Group_Cloud"},
    {336, "Object_Cloud_Public"},
    {352, "Object_Cloud"},
    // The mark of a connection kept in the cloud, light and dark.
    {382, "Object_Cloud"},
    {383, "Object_Cloud"},
    {396, "Object_Project"},
    // A project the user shares with others.
    {397, "Object_Project_Collaborate"},
    {402, "Object_Subquery"},
    {406, "Object_Query"},
    {407, "Object_Query_New"},
    {409, "Information"}, // the help beside an AI assistant's API key
    {410, "Member_Online"},
    {421, "Object_Schema_Closed"},
    {422, "Object_Schema"},
    {425, "OV_Draw_Ellipse"},
    {426, "OV_Draw_Desktop"},
    {427, "OV_Draw_Database"},
    {428, "OV_Draw_Arrow"},
    {429, "OV_Draw_Laptop"},
    {430, "OV_Draw_Mobile"},
    {431, "OV_Draw_Line"},
    {432, "OV_Draw_Cloud"},
    {433, "OV_Draw_Right_Arrow"},
    {434, "OV_Draw_Rectangle"},
    {436, "OV_Draw_Trigger"},
    {437, "OV_Draw_Server"},
    {438, "OV_Draw_Right_Triangle"},
    {440, "OV_Draw_Triangle"},
    {442, "OV_Draw_Man"},
    {443, "OV_Draw_Woman"},
    {444, "OV_Draw_User"},
    {455, "Object_Table"},
    {482, "OV_Draw_Tiles_Grid"},
    {483, "OV_Draw_Tiles_Horizontal"},
    {484, "OV_Draw_Tiles_Vertical"},
    {496, "OV_Draw_Object"},
    {503, "Object_View"},
    {507, "OV_Warning"}, // the warning of the AI request forms
    {514, "TB_Chat_Attach_Suggested"},
    {524, "TB_Attach"},
    {548, "Custom_Fields"},
    {566, "TB_Chat_List_Delete"}, // deletes the checked rows of the chat list
    {567, "Design"},
    {573, "TB_Run"},
    {577, "TB_Explain"},
    {578, "TB_Export_Result"},
    {582, "Row_Delete"},
    {583, "Row_Delete_DM"},
    {589, "TB_Find"},
    {600, "AI_Config_Hidden"}, // a hidden AI configuration in the options' list
    {619, "TB_Object_Locked"}, // the object list's lock button, and 756
    {650, "Page_New"},
    {651, "TB_New_Chart"},
    {652, "TB_New_Dashboard"},
    {653, "TB_New_DataSource"},
    {654, "Profile_New"},
    {655, "TB_New_Parameter"},
    {664, "TB_Chat_List_Back"},
    {666, "TB_Chat_List_Searched"},
    {669, "TB_Parameter_Feature"},
    {670, "Breadcrumb_Arrow"},
    {672, "AI_Pinned"},
    {674, "AI_Pin"},
    // The reveal button of a password edit: shown, hidden.
    {677, "Password_Revealed"},
    {678, "TB_Preview_All"},
    {679, "Password_Hidden"},
    // The code editor's hover panels: issue levels, aliases and the
    // assistant's link.
    {686, "TB_Export_Query"},
    {687, "TB_Import_Query"},
    {700, "OV_Warning"},
    {701, "OV_Error"},
    {702, "OV_Alias"},
    {703, "TB_AI"},
    {704, "TB_Save"},
    {708, "TB_Search"},
    {709, "TB_Search_Edited"},
    {710, "TB_Search_Edited_DM"},
    {711, "TB_Search_Close"},
    {712, "TB_Search_Close_DM"},
    {713, "TB_Search_Close_Pressed"},
    {714, "TB_Search_Close_Pressed_DM"},
    {715, "TB_Search_Close_Hot"},
    {716, "TB_Search_Close_Hot_DM"},
    {717, "TB_Search_DM"},
    {737, "TB_Stop"},
    {739, "TB_Switch_Theme"},
    {756, "TB_Object_Unlocked"},
};

constexpr IndexedName collection32x32[] = {
    {0, "Object_Form"},
    {16, "Object_Function"}, // a row of the calculated field's function list
    {57, "OV_32_Error"}, // the error picture of the overlay dialog
    // The dashboard designer's shape picker.
    {84, "Shape_Arrow"},
    {85, "Shape_Cloud"},
    {88, "Shape_Database"},
    {89, "Shape_Desktop"},
    {91, "Shape_Ellipse"},
    {92, "Shape_Laptop"},
    {93, "Shape_Line"},
    {94, "Shape_Mobile"},
    {95, "Shape_Rectangle"},
    {96, "Shape_Right_Arrow"},
    {97, "Shape_Right_Triangle"},
    {98, "Shape_Server"},
    {99, "Shape_Triangle"},
    {100, "Shape_Trigger"},
    {101, "Shape_User"},
    {102, "Shape_Woman"},
    {103, "Shape_Man"},
    // The snippets, found by name, after the shapes: each database type's
    // preset picture, then its user picture, then the cloud status marks
    // drawn over a snippet's picture.
    {104, "OV_32_Snippet_General"},
    {105, "OV_32_Snippet_General_User"},
    {106, "OV_32_Snippet_MySQL"},
    {107, "OV_32_Snippet_MySQL_User"},
    {108, "OV_32_Snippet_PostgreSQL"},
    {109, "OV_32_Snippet_PostgreSQL_User"},
    {110, "OV_32_Snippet_SQLServer"},
    {111, "OV_32_Snippet_SQLServer_User"},
    {112, "OV_32_Snippet_Oracle"},
    {113, "OV_32_Snippet_Oracle_User"},
    {114, "OV_32_Snippet_SQLite"},
    {115, "OV_32_Snippet_SQLite_User"},
    {116, "OV_32_Snippet_MariaDB"},
    {117, "OV_32_Snippet_MariaDB_User"},
    {118, "OV_32_Snippet_MongoDB"},
    {119, "OV_32_Snippet_MongoDB_User"},
    {120, "OV_32_Snippet_Redis"},
    {121, "OV_32_Snippet_Redis_User"},
    {122, "OV_32_Snippet_Snowflake"},
    {123, "OV_32_Snippet_Snowflake_User"},
    {124, "OV_32_Snippet_Dameng"},
    {125, "OV_32_Snippet_Dameng_User"},
    {126, "OV_32_Snippet_Ready"},
    {127, "OV_32_Snippet_Pending"},
    {128, "OV_32_Snippet_Conflict"},
};

template <size_t N> QList<QString> namesInOrder(const IndexedName (&table)[N]) {
  int count = 0;
  for (const IndexedName &entry : table)
    count = qMax(count, entry.index + 1);
  QList<QString> names(count);
  for (const IndexedName &entry : table)
    names[entry.index] = QString::fromLatin1(entry.name);
  return names;
}

// Every connection type shows one connection picture, closed or opened,
// where no picture of its own stands at its product's indexes.
QList<QString> withConnectionPictures(QList<QString> names) {
  const auto name = [&names](int index, const char *picture) {
    if (index < 0)
      return;
    if (index >= names.size())
      names.resize(index + 1);
    if (names[index].isEmpty())
      names[index] = QString::fromLatin1(picture);
  };
  for (const zabi::ServerProductRow &row : zabi::ServerProductRows) {
    name(row.imageClosed, "Object_Connection");
    name(row.imageOpened, "Object_Connection_Opened");
  }
  return names;
}

} // namespace

TImageCollection::TImageCollection(int baseSize, QList<QString> names,
                                   const ZResourceRow *rows, quint32 rowCount)
    : FBaseSize(baseSize), FNames(std::move(names)), FRows(rows),
      FRowCount(rowCount) {}

QString TImageCollection::Name(int index) const {
  return index >= 0 && index < FNames.size() ? FNames[index] : QString();
}

int TImageCollection::IndexOf(const QString &name) const {
  if (name.isEmpty())
    return -1;
  for (int i = 0; i < FNames.size(); ++i) {
    if (FNames[i].compare(name, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

QImage TImageCollection::source(int index, int size) const {
  const QByteArray key =
      (Name(index) + QLatin1Char('@') + QString::number(size)).toLatin1();
  const ZResourceRow *row =
      zabi::findResourceRow(FRows, FRowCount, key.constData());
  QImage image;
  if (row)
    image.loadFromData(row->data, int(row->size), "PNG");
  return image;
}

QImage TImageCollection::GetSourceImage(int index, int width,
                                        int height) const {
  if (Name(index).isEmpty() || width <= 0 || height <= 0)
    return {};
  const int sizes[] = {FBaseSize, FBaseSize * 3 / 2, FBaseSize * 2};
  QImage best;
  for (int size : sizes) {
    QImage candidate = source(index, size);
    if (candidate.isNull())
      continue;
    best = candidate;
    if (size >= width && size >= height)
      break;
  }
  if (best.isNull() || best.size() == QSize(width, height))
    return best;
  return best.scaled(width, height, Qt::IgnoreAspectRatio,
                     Qt::SmoothTransformation);
}

const TImageCollection *ImageCollection16x16() {
  static const TImageCollection collection(
      16, withConnectionPictures(namesInOrder(collection16x16)),
      ImageCollection16x16Pictures, ImageCollection16x16PicturesCount);
  return &collection;
}

QIcon CollectionIcon(const TImageCollection *collection, int index) {
  QIcon icon;
  if (!collection)
    return icon;
  const int base = collection->BaseSize();
  for (int size : {base, base * 3 / 2, base * 2}) {
    const QImage image = collection->GetSourceImage(index, size, size);
    if (!image.isNull())
      icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

const TImageCollection *ImageCollection32x32() {
  static const TImageCollection collection(32, namesInOrder(collection32x32),
                                           ImageCollection32x32Pictures,
                                           ImageCollection32x32PicturesCount);
  return &collection;
}

TVirtualImageList::TVirtualImageList(QObject *owner,
                                     const TImageCollection *collection,
                                     int designSize, int pixelsPerInch)
    : QObject(owner), FCollection(collection), FDesignSize(designSize),
      FPixelsPerInch(96), FWidth(designSize) {
  SetPixelsPerInch(pixelsPerInch);
}

void TVirtualImageList::SetPixelsPerInch(int pixelsPerInch) {
  FPixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96;
  FWidth = qRound(double(FDesignSize) * FPixelsPerInch / 96.0);
}

int TVirtualImageList::Count() const {
  return FCollection ? FCollection->Count() : 0;
}

QPixmap TVirtualImageList::GetPixmap(int index) const {
  if (!FCollection)
    return {};
  const QImage image = FCollection->GetSourceImage(index, FWidth, FWidth);
  if (image.isNull())
    return {};
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(FPixelsPerInch / 96.0);
  return pixmap;
}

QIcon TVirtualImageList::GetIcon(int index) const {
  const QPixmap pixmap = GetPixmap(index);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}
