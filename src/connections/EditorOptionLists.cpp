/*
 * Describes which option lists each connection type needs and puts them into the editor's boxes.
 * OptionListRequests only returns descriptions; the caller makes the requests and hands each
 * result to FillOptionCombo. FinishOptionLists belongs between the requests marked first and those
 * marked after, because it adds to boxes that the first group has filled.
 */
#include "EditorOptionLists.h"

#include "CodePageList.h"
#include "Connection.h"
#include "Localization.h"
#include "LocalClientLists.h"
#include "OracleClient.h"

#include <QComboBox>

using namespace libkorInterface;

QList<TOptionListRequest> OptionListRequests(TCCConnType AConnType)
{
    using F = TConnectionForm;
    // The targets are pointers to members, not boxes, so a request can be built without a form and
    // applied to one later.
    const auto first = [](int kind, bool refresh, QList<QComboBox *F::*> targets) {
        return TOptionListRequest{TCMMiscInfo(kind), refresh, false, std::move(targets)};
    };
    const auto after = [](int kind, bool refresh, QList<QComboBox *F::*> targets) {
        return TOptionListRequest{TCMMiscInfo(kind), refresh, true, std::move(targets)};
    };
    switch (AConnType) {
    case ccMYSQL:
        return {first(47, true, {&F::cbClientDriverVersion}), first(49, true, {&F::cbClientCharacterSet}),
                first(50, false, {&F::cbDatabaseListingMethod}), first(51, false, {&F::cbLowerCaseTableNames}),
                first(52, false, {&F::cbIsSupportNDB}), first(53, false, {&F::cbViewListingMethod})};
    case ccMARIADB:
        return {first(109, true, {&F::cbClientDriverVersion}), first(111, true, {&F::cbClientCharacterSet})};
    case ccPGSQL:
        return {first(230, true, {&F::cbClientDriverEncoding}), first(242, false, {&F::cbHostTypePreference_PGSQL})};
    case ccORA: return {first(306, true, {&F::cbOracleCharsetID})};
    case ccMSSQL: return {first(433, false, {&F::cbAuthentication})};
    case ccSQLITE: return {first(410, true, {&F::cbSQLiteCipherName})};
    case ccMONGODB:
        return {first(164, true, {&F::cbClientDriverVersion}), after(163, false, {&F::cbAuthentication_MONGODB}),
                after(174, false, {&F::cbConnMethod_MONGODB}), after(198, false, {&F::cbReadPreference_MONGODB})};
    case ccREDIS:
        // One Redis list serves three boxes: it is requested once and copied into the main,
        // Sentinel and Sentinel master authentication boxes.
        return {first(516, false, {&F::cbConnType_REDIS}), first(515, false, {&F::cbConnRole_REDIS}),
                first(513, false,
                      {&F::cbAuthentication_REDIS, &F::cbSentinelAuthentication, &F::cbSentinelMasterAuthentication})};
    case ccSNOWFLAKE:
        return {after(543, false, {&F::cbConfigMethod}), after(539, false, {&F::cbRole_SNOWFLAKE})};
    case ccDAMENG: return {after(577, false, {&F::cbConfigMethod})};
    default: return {};
    }
}

void FillOptionCombo(QComboBox *ABox, bool ASuccess, const StringObjectList &AItems)
{
    if (!ABox)
        return;
    ABox->clear();
    if (!ASuccess)
        return;
    // The option's value travels in the object pointer of each string, so the pointer is turned
    // back into a number and never dereferenced. The item data is that number cut to 32 bits.
    for (qsizetype index = 0; index < AItems.Count(); ++index)
        ABox->addItem(AItems.Strings(index), qint32(reinterpret_cast<quintptr>(AItems.Objects(index))));
}

void FinishOptionLists(TConnectionForm *AForm, TCCConnType AConnType)
{
    FillCodePageList(AForm->cbEncoding, false);
    QStringList names;
    FillTNSNameList(&names, OracleClientPath);
    AForm->cbTNS->clear();
    AForm->cbTNS->addItems(names);
    FillSQLServerDriverList(&names);
    AForm->cbNativeClientDriver->clear();
    AForm->cbNativeClientDriver->addItems(names);
    // Position 0 of the type's own character-set box means no explicit set.
    QComboBox *automatic = AConnType == ccMYSQL || AConnType == ccMARIADB ? AForm->cbClientCharacterSet
                           : AConnType == ccPGSQL                         ? AForm->cbClientDriverEncoding
                           : AConnType == ccORA                           ? AForm->cbOracleCharsetID
                                                                          : nullptr;
    // This has to follow the filling of the box, because FillOptionCombo clears it and would drop
    // the entry. Inserting at 0 moves each listed character set down by one position.
    if (automatic)
        automatic->insertItem(0, Localization::rsAuto, 0);
}
