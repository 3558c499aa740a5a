// TCMView: the model objects of database views of every system, and
// TCMMaterializedView those of materialized views. Each keeps its
// definition and comment as the core object holds them, its
// forward-compatibility state, and gives its picture and type text to the
// lists and trees that show it.
//
// The per-system classes below only bind their systems' property numbers.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

#include <QString>

// The core property numbers of one system's views; -1 where the system has
// no such property.
struct TCMViewBindings {
    qint32 Name, OldName, DisplayName, VirtualGroup;
    qint32 Definition, Comment;
};

class TCMView : public TCMBase {
public:
    // Compatible, caches empty, nothing bound.
    TCMView();

    libkorInterface::TCMJsonForwardCompatibleState ForwardCompatibleState =
        libkorInterface::JsonForwardCompatibleStateCompatible;

    QString FDefinition_Cache;
    QString FComment_Cache;
    const QString &Definition_Cache() const { return FDefinition_Cache; }
    const QString &Comment_Cache() const { return FComment_Cache; }

    // Index 0 is the definition, 6 the comment.
    qint32 GetPropertyIndex(qint32 index) const override;
    // The names (TCMBase), then the definition and the comment. The caller
    // holds a bracket.
    void fetchProperties() override;

    // 496, "UNKNOWN_64" and the UI text "Unknown" while the state is
    // Unknown; else 503, "VIEW_64" and the UI text "View".
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetObjectTypeString() override;

    // Views have no rules here.
    virtual qint32 getRulesCount() { return 0; }
    virtual void *getRuleAtIndex(qint32) { return nullptr; }

protected:
    // Sets the name bindings of TCMBase and the view's own from the row.
    void bind(const TCMViewBindings &row);

private:
    const TCMViewBindings *FBindings = nullptr;
};

#define ZELMORA_VIEW_CLASS(Name)                                                                                     \
    class Name : public TCMView {                                                                                    \
    public:                                                                                                          \
        Name();                                                                                                      \
    };
ZELMORA_VIEW_CLASS(TCMView_SQLITE)
ZELMORA_VIEW_CLASS(TCMView_PGSQL)
ZELMORA_VIEW_CLASS(TCMView_MYSQL)
ZELMORA_VIEW_CLASS(TCMView_MARIADB)
ZELMORA_VIEW_CLASS(TCMView_ORA)
ZELMORA_VIEW_CLASS(TCMView_MSSQL)
ZELMORA_VIEW_CLASS(TCMView_DAMENG)
ZELMORA_VIEW_CLASS(TCMView_ODBC)
ZELMORA_VIEW_CLASS(TCMView_SNOWFLAKE)
ZELMORA_VIEW_CLASS(TCMView_MONGODB)
#undef ZELMORA_VIEW_CLASS

class TCMMaterializedView : public TCMView {
public:
    // 496, "UNKNOWN_64" and the UI text "Unknown" while the state is
    // Unknown; else 268, "MATERIALIZED_VIEW_64" and the UI text
    // "Materialized View".
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetObjectTypeString() override;
};

#define ZELMORA_MVIEW_CLASS(Name)                                                                                    \
    class Name : public TCMMaterializedView {                                                                        \
    public:                                                                                                          \
        Name();                                                                                                      \
    };
ZELMORA_MVIEW_CLASS(TCMMaterializedView_PGSQL)
ZELMORA_MVIEW_CLASS(TCMMaterializedView_DAMENG)
ZELMORA_MVIEW_CLASS(TCMMaterializedView_SNOWFLAKE)
#undef ZELMORA_MVIEW_CLASS
