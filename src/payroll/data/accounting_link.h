#pragma once
#include "store/dataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class TDatos1;

// The link to the Ledrix accounting system: its settings, one row of ledrix_config in the
// company database, and a second connection `csis` to the accounting database, which has no
// settings of its own until a test fills them in. No payroll data goes through it yet.
class Tdsis : public QObject {
    Q_OBJECT
public:
    explicit Tdsis(TDatos1 &datos, QObject *parent = nullptr);
    ~Tdsis() override;

    // select * from ledrix_config; the dialog edits its first row (typing into an empty
    // table creates it). Follows Datos1's connection.
    Dataset sis_config;

    // Opens sis_config; on a database without ledrix_config, throws the server's error.
    void openSettings();
    // "Grabar datos" / "Cancelar": saves or drops a pending edit of the row; the dialog stays.
    void saveSettings();
    void cancelSettings();

    // "Probar Conexión": closes csis, sets it from sis_config's current values (saved or
    // not) and connects. Returns the success text; throws UserError with only
    // AccountingLink::connectionFailed on any failure, leaving csis closed.
    QString testConnection();
    bool isLinkConnected() const;
    QSqlDatabase csis() const;
    QString csisName() const { return m_csisName; }

private:
    TDatos1 &m_datos;
    QString m_csisName;
};

namespace AccountingLink {

inline const QString connectionOk = QStringLiteral("Conexión establecida satisfactoriamente ...");
inline const QString connectionFailed = QStringLiteral("No ha sido posible establecer la conexión ...");

// Adds the server-ready hook that creates the link module `dsis` of Datos1 (once).
void install(TDatos1 &datos);
// The link module of Datos1; null before the first server-ready hook ran.
Tdsis *dsis(TDatos1 &datos);

}
