/*
 * Turns an attachment and its checked state into a caption, hint, colours and size, and paints the
 * result. SetupControls derives all of these from FChecked and the attachment fields, so it has to
 * run again after either changes; SetChecked does that itself. DrawCaption relies on the geometry
 * SetupControls left behind, above all on the place of plDetach. Clicks are passed on through
 * OnAttachClick and OnDetachClick, and the bubble does not change its own state on them.
 */
#include "AIAssistantChatAttachmentBubble.h"

#include "Localization.h"
#include "CMBase.h"
#include "CMSchema.h"
#include "CMTable.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Images.h"
#include "ZelmoraRoutines_ServerTypes.h"

#include <QIcon>
#include <QPainter>
#include <QToolButton>

namespace {


// Reads a wrapper's display name inside its own bracket.
QString DisplayNameOf(TCMBase *AObject)
{
    AObject->beginReadAccess();
    const QString name = AObject->DisplayName();
    AObject->endAccess();
    return name.isEmpty() ? AObject->FName_Cache : name;
}

// Where an attached object lives, as the user reads it: the names of its
// cloud, project, connection, database and schema, then its own name
// unless it is itself one of them (a schema).
QString AttachedObjectPath(TCMBase *AObject)
{
    QStringList names;
    bool listed = false;
    for (void *holder : {AObject->CCCloud(), AObject->CCProject(), AObject->CCServer(), AObject->CCCatalog(),
                         AObject->CCSchema()}) {
        if (!holder)
            continue;
        // Notes that the object is itself one of the levels. A schema meets its own handle at
        // CCSchema() and is named in the loop; a table matches no level, so its name is added
        // after it.
        listed = listed || holder == AObject->FCCHandle;
        TCMBase *wrapper = holder == AObject->FCCHandle ? AObject : ObtainCMBaseByHandle(holder, false);
        const QString name = wrapper ? DisplayNameOf(wrapper) : QString();
        if (!name.isEmpty())
            names << name;
    }
    if (!listed)
        names << DisplayNameOf(AObject);
    return names.join(u'/');
}

} // namespace

QString ObtainObjectBubbleCaption(const QList<TCMBase *> &AObjects)
{
    if (AObjects.isEmpty())
        return QString();
    TCMBase *first = AObjects.first();
    if (AObjects.size() == 1)
        return DisplayNameOf(first);
    // The kind is read from the first object alone, so the list must hold objects of one kind.
    const QString kind = dynamic_cast<TCMTable *>(first) ? Localization::rsTable : first->ObjectTypeString();
    return QString::number(AObjects.size()) + u' ' + kind;
}

TAIAssistantChatAttachmentBubble::TAIAssistantChatAttachmentBubble(QWidget *AOwner) : TRoundedPanel(AOwner)
{
    setAttribute(Qt::WA_Hover);
    plDetach = new QWidget(this);
    plDetach->setAutoFillBackground(true);
    btDetach = new QToolButton(plDetach);
    btDetach->setAutoRaise(true);
    connect(btDetach, &QToolButton::clicked, this, [this] {
        if (OnDetachClick)
            OnDetachClick(this);
    });
    // The body reacts just while the bubble is a suggestion; an attached one is removed through
    // its delete button.
    OnClick = [this](QObject *) {
        if (!FChecked && OnAttachClick)
            OnAttachClick(this);
    };
}

void TAIAssistantChatAttachmentBubble::SetChecked(bool AValue)
{
    FChecked = AValue;
    SetupControls();
    update();
}

void TAIAssistantChatAttachmentBubble::SetupControls()
{
    const bool dark = DarkThemeChosen();
    SetControlColor(this, dark ? 0x282828 : clWindow);
    SetFontColor(dark ? 0xF0F0F0 : clWindowText);
    if (FChecked) {
        BackgroundColor = dark ? 0x533D20 : 0xFFF4E5;
        // These colour values hold blue in the high byte: 0xFF9200 is red 00, green 92, blue FF,
        // the blue outline.
        BorderColor = 0xFF9200;
        BorderDashStyle = rpdsSolid;
        setCursor(Qt::ArrowCursor);
    } else {
        BackgroundColor = dark ? 0x282828 : ColorToRGB(clWindow);
        BorderColor = dark ? 0x7C7C7C : 0xA2A2A2;
        BorderDashStyle = rpdsDash;
        setCursor(Qt::PointingHandCursor);
    }
    // Has to follow the choice above, since the delete button's panel must match the background
    // picked there.
    SetControlColor(plDetach, BackgroundColor);
    // Emptied first because a suggestion bubble is reused for changing content; without this, an
    // old caption or hint would outlive the attachment it described.
    SetCaption(QString());
    setToolTip(QString());
    FImageIndex = -1;
    if (IsFormBubble()) {
        BorderRoundedStyle = rprsRounded;
        RoundedRadius = Scaled(3);
        SetCaption(AttachFormInfo.BubbleCaption);
        setToolTip(FChecked ? AttachFormInfo.BubbleHintAttached : AttachFormInfo.BubbleHintAttach);
        FImageIndex = AttachFormInfo.BubbleImageIndex;
    } else if (IsObjectBubble()) {
        BorderRoundedStyle = rprsStadium;
        TCMBase *first = AttachObjectList.first();
        SetCaption(ObtainObjectBubbleCaption(AttachObjectList));
        if (FChecked) {
            QStringList lines;
            for (TCMBase *object : std::as_const(AttachObjectList))
                lines << AttachedObjectPath(object);
            setToolTip(lines.join(QStringLiteral("\r\n")));
        } else if (AttachObjectList.size() == 1) {
            // The localized texts mark the name with %s, while QString::arg fills %1. On a
            // connection type without schemas the hint speaks of a database instead.
            const QString format = QString(ConnTypeHasSchemas(first->GetConnType()) ? Localization::rsAIChatAttachSchema
                                                                                    : Localization::rsAIChatAttachDatabase)
                                       .replace(QStringLiteral("%s"), QStringLiteral("%1"));
            setToolTip(format.arg(first->FName_Cache.isEmpty() ? DisplayNameOf(first) : first->FName_Cache));
        }
        auto *schema = dynamic_cast<TCMSchema *>(first);
        FImageIndex = schema ? schema->ImageIndexOpened() : first->ImageIndex();
    }
    btDetach->setFixedSize(Scaled(16), Scaled(16));
    QIcon icon;
    LoadImageFromImageList(il16x16, this, &icon, dark ? 583 : 582, false);
    btDetach->setIcon(icon);
    btDetach->setText(icon.isNull() ? QStringLiteral("\u00d7") : QString());
    btDetach->move(0, 0);
    plDetach->resize(btDetach->size());
    // Hidden on a suggestion, yet still sized and placed, because DrawCaption paints the add
    // picture at its position.
    plDetach->setVisible(FChecked);
    // Measured as it is drawn: a width rounded down makes the drawing cut
    // the caption short with an ellipsis.
    const int textWidth = qMin(CalcTextRect(QRect(), font(), Caption(), false, false, teNone).width(), Scaled(200));
    const int height = Scaled(4) + plDetach->height() + Scaled(4);
    // At scale 1, a 60-pixel caption with a picture gives 8 + 18 + 60 + 2 + 16 + 4 = 108 wide and
    // 4 + 16 + 4 = 24 high, with plDetach at x 88.
    const int width = Scaled(8) + (FImageIndex >= 0 ? Scaled(16) + Scaled(2) : 0) + textWidth + Scaled(2) +
                      plDetach->width() + Scaled(4);
    resize(width, height);
    plDetach->move(width - Scaled(4) - plDetach->width(), (height - plDetach->height()) / 2);
}

void TAIAssistantChatAttachmentBubble::DrawCaption(QPainter &APainter)
{
    int left = Scaled(8);
    if (FImageIndex >= 0) {
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, FImageIndex, false);
        icon.paint(&APainter, QRect(left, (height() - Scaled(16)) / 2, Scaled(16), Scaled(16)));
        left += Scaled(16) + Scaled(2);
    }
    // Mirrors the width sum in SetupControls: with plDetach at 88 and left at 26, the text gets 88
    // - 2 - 26 = 60, just what was measured. Change the two together, or captions are cut short.
    // Captions wider than the 200 cap end in an ellipsis.
    const QRect text(left, 0, qMax(0, plDetach->x() - Scaled(2) - left), height());
    APainter.setFont(font());
    APainter.setPen(FChecked ? ColorToQColor(FontColor()) : QColor(Qt::gray));
    APainter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(font()).elidedText(Caption(), Qt::ElideRight, text.width()));
    if (!FChecked) {
        QIcon add;
        LoadImageFromImageList(il16x16, this, &add, 514, false);
        if (!add.isNull())
            add.paint(&APainter, QRect(plDetach->x(), (height() - Scaled(16)) / 2, Scaled(16), Scaled(16)));
        else
            APainter.drawText(QRect(plDetach->x(), 0, Scaled(16), height()), Qt::AlignCenter, QStringLiteral("+"));
    }
}
