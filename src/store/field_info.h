#pragma once
#include <QString>

// The kinds of value a dataset field holds. Every server column maps to one of them.
enum class FieldType {
    Integer,   // any integer column (TINYINT ... BIGINT), stored as qint64
    Double,    // FLOAT, DOUBLE, DECIMAL
    String,    // CHAR, VARCHAR, TEXT, ENUM, ...
    Date,      // DATE
    Time,      // TIME
    DateTime,  // DATETIME, TIMESTAMP
    Bool,      // calculated fields only; server switches are Integer 1/0 columns
    Bytes,     // BLOB, BINARY (pictures)
};

// True for the kinds compared and summed as numbers.
inline bool isNumeric(FieldType type) { return type == FieldType::Integer || type == FieldType::Double; }

// Everything a dataset knows about one of its fields.
struct FieldInfo {
    QString name;             // as the query names it (case kept; looked up case-insensitively)
    FieldType type = FieldType::String;
    int size = 0;             // characters for text (0: unknown), digits for numbers
    int decimals = -1;        // decimals of DECIMAL columns, -1 when not fixed
    bool calculated = false;  // computed by the calc-fields handlers, never written to the server
    bool readOnly = false;    // not a column of the updating table (joined, lookup, expression) or declared so
    bool key = false;         // one of the key fields of the updating table
    bool autoValue = false;   // assigned by the server on insert (AUTO_INCREMENT)
    bool longText = false;    // a TEXT column (a memo): no filter box nor total in the grid
    QString label;            // column title for views; the name when empty
    QString caption;          // the label the user sees beside its edit box (set by the binder)
    bool required = false;    // NOT NULL without a default in the updating table: checked before the save
    bool hasRange = false;    // a number column whose limits are known
    double minimum = 0;       // its smallest and largest value (decimal(14,2): ±999,999,999,999.99)
    double maximum = 0;
    QString displayFormat;    // optional number/date pattern for views ("###,##0.00", "dd/mm/yyyy")

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    // How messages name the field: the caption, else the view's title; never the internal
    // name ("" when neither is known, and the message then names no field).
    QString messageName() const { return caption.isEmpty() ? label : caption; }
    bool isEditable() const { return !calculated && !readOnly; }
};
