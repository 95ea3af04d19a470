#pragma once
// Internals of Dataset, shared by its implementation files only.
#include "store/column_store.h"
#include "store/dataset.h"
#include "store/db_connection.h"
#include "store/filter_expression.h"
#include "store/sql_params.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>

#include <vector>

// Columns of an updating table as the server describes them.
struct TableSchema {
    QString name;                  // as given
    QStringList columns;           // server spelling
    QHash<QString, int> index;     // lower-case name -> position
    QStringList primaryKey;
    QString autoIncrement;         // the AUTO_INCREMENT column, if any
    QHash<QString, int> sizes;     // lower-case name -> characters of CHAR/VARCHAR
    QHash<QString, int> decimals;  // lower-case name -> decimals of DECIMAL
    QSet<QString> required;        // lower-case names: NOT NULL, no default, not AUTO_INCREMENT
    QHash<QString, std::pair<double, double>> ranges;   // lower-case name -> limits of a number column
    QHash<QString, QStringList> uniqueKeys;             // lower-case key name -> its columns
};

struct Dataset::Private {
    explicit Private(Dataset *owner) : q(owner) {}

    Dataset *q;
    QSqlDatabase db;
    QString sql;
    ParsedSql parsed;
    QHash<QString, QVariant> params;   // lower-case name -> value

    QString declaredTable;
    QStringList declaredKeys;
    UpdateMode updateMode = UpdateMode::ChangedColumns;
    bool refreshAfterPost = true;
    Dataset::PostScope postScope;
    bool readOnly = false;
    QSet<QString> readOnlyNames;       // lower-case
    struct CalcDef {
        QString name;
        FieldType type;
        int size;
    };
    QList<CalcDef> calcDefs;
    QHash<QString, QString> labels, formats, captions;   // lower-case name -> text

    struct HandlerEntry {
        int id;
        Event event;
        Handler fn;
    };
    std::vector<HandlerEntry> handlers;
    std::vector<std::pair<int, FieldHandler>> fieldHandlers;
    int nextHandlerId = 1;

    QPointer<Dataset> master;
    QStringList masterFields, linkParams, detailFields;
    std::vector<QPointer<Dataset>> details;

    // ---- open data ----
    State state = Inactive;
    QList<FieldInfo> fields;
    QHash<QString, int> fieldIndex;    // lower-case name -> index
    QHash<QString, int> spelledIndex;  // names as callers spelled them -> index (saves lower-casing)
    std::vector<ColumnStore> columns;  // one per field, calculated ones included
    int storedRows = 0;
    std::vector<int> all;              // live stored rows in the server's order
    std::vector<int> view;             // visible rows: sorted, filtered
    int pos = -1;
    bool bof = true, eof = true;
    bool hasCalc = false;
    std::vector<bool> calcValid;

    // ---- updating table, resolved at open ----
    QString table;                     // empty: the dataset cannot write
    const TableSchema *schema = nullptr;
    QStringList keys;                  // server spelling
    std::vector<int> keyFieldIdx;      // dataset field of each key (-1: not read by the query)
    std::vector<bool> own;             // field is a column of the updating table
    std::vector<QString> columnSql;    // quoted server spelling of each own field

    // ---- edit buffer ----
    std::vector<QVariant> buffer;
    std::vector<bool> modified;
    bool anyModified = false;

    // ---- calculation context ----
    // The calculated fields of the edit buffer are out of date after an assignment; they are
    // computed again when next read (a loop of assignments computes them once).
    bool bufferCalcStale = false;
    bool inCalc = false;
    bool calcOnBuffer = false;
    int calcRow = -1;

    // ---- filter and sort ----
    QString filterText;
    FilterExpression filter;
    bool filtered = false;
    bool filterCaseInsensitive = false;
    QString sortText;
    std::vector<std::pair<int, bool>> sortKeys;   // field, descending

    // ---- notifications ----
    int disabled = 0;
    bool pendingNotify = false;
    bool pendingDetails = false;

    QHash<QString, QSqlQuery> statements;   // prepared writes by SQL text
    quint64 statementsGeneration = 0;       // of the connection they were prepared on

    // ---- grouped inserts (Dataset::setGroupedInserts) ----
    struct PendingInsert {
        int phys;              // the row in memory that receives the server's key
        QStringList names;     // quoted columns
        QVariantList values;
    };
    bool groupedInserts = false;
    std::vector<PendingInsert> pendingInserts;
    int flushWritten = 0;        // rows the last flush wrote

    // ---- grouped updates (Dataset::setGroupedUpdates) ----
    struct PendingUpdate {
        QStringList names;       // quoted columns to set
        QVariantList values;
        QVariantList keyValues;  // in the order of keys
    };
    bool groupedUpdates = false;
    std::vector<PendingUpdate> pendingUpdates;

    // dataset.cpp
    bool editing() const { return state == Edit || state == Insert; }
    int physOf(int row) const { return view[size_t(row)]; }
    void fire(Event event);
    void fireFieldChanged(int field);
    void requireOpen() const;
    void requireModify() const;
    QVariant current(int field);
    QVariant cell(int phys, int field);
    bool cellIsNull(int phys, int field);
    void ensureCalc(int phys);
    void calcBuffer();
    const QVariant &bufferAt(int field);   // the edit buffer, calculated fields brought up to date
    void rebuildView(int keepPhys);
    void refilterKeepingRow();
    void applyMaster();
    void followMaster();
    void detailsFollow();
    void detailsCheckBrowse();
    void clearData();
    void loadBuffer();
    void dropInsertedRow();
    bool quiet();
    QVariant keyValue(int phys, int keyNo);

    // dataset_read.cpp
    void read(QList<FieldInfo> &outFields, std::vector<ColumnStore> &outColumns, int &outRows);
    void setupFields(const QList<FieldInfo> &queryFields);

    // dataset_write.cpp
    void resolveUpdateTable();
    void checkRequired();      // refuses a missing required value before it reaches the server
    DbConnection::ColumnNaming naming() const;   // how the write path's errors name columns
    void writeRow();           // INSERT or UPDATE of the edit buffer; throws UserError
    void insertOne(const PendingInsert &row);   // throws UserError
    void updateOne(const PendingUpdate &row);   // throws UserError
    // One UPDATE of rows [from, to), each column by a CASE on the keys (different rows, no key
    // changed); false when the server refused it (it then wrote none of them) or when one of the
    // rows is gone (the others are written then, and writing them again alone changes nothing).
    bool updateGroup(const std::vector<PendingUpdate> &rows, size_t from, size_t to);
    // How many of the rows with these keys the updating table still has.
    int rowsFound(const QList<QVariantList> &keyValues);
    // One multi-row INSERT of rows [from, to), their keys given from the statement's first key
    // by keyStep (0: the table has none); false when the server refused the statement (it then
    // wrote none of them).
    bool insertGroup(const std::vector<PendingInsert> &rows, size_t from, size_t to, int keyStep);
    // The server's step between the keys of one multi-row INSERT; 0 when it does not promise them.
    int keyStepOfGroupedInserts();
    void setKey(int phys, const QVariant &id);
    void deleteRow(int phys);  // throws UserError
    void rereadRow(int phys);
    QSqlQuery &statement(const QString &sql);
};

// Converts a value assigned to a field to the field's type (null for "" in numbers and dates).
// Throws UserError for text that is not a value of that type.
QVariant convertToFieldType(const QVariant &value, FieldType type, const QString &fieldName);   // fieldName: FieldInfo::messageName()
// The same for a value the user assigns: typed numbers go through the program's one reader
// (amount_reader.h), refused in words that name the field's caption.
QVariant convertToFieldType(const QVariant &value, const FieldInfo &info);
// A null or typed value ready to bind for a column of this type.
QVariant bindableValue(const QVariant &value, FieldType type);
// The typed QVariant that stands for NULL in a field of this type.
QVariant nullOf(FieldType type);
