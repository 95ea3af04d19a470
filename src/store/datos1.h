#pragma once
#include "store/dataset.h"
#include "store/db_connection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class TDatos1;

// The shared data module of the run: set by TDatos1's constructor, null again once that
// instance is destroyed. Callers write Datos1->Pers, Datos1->c(), Datos1->DetPermiso(15, true).
extern TDatos1 *Datos1;

// Owns the one connection `c` of the session and the datasets every window shares.
// The rules on the shared datasets are installed from outside, by each subsystem's data part at
// the program's start-up (app/programs/data_startup.h); subsystems also attach their own modules
// and register their datasets here, so that they follow the connection when it is opened again.
class TDatos1 : public QObject {
    Q_OBJECT
public:
    explicit TDatos1(QObject *parent = nullptr);
    ~TDatos1() override;
    TDatos1(const TDatos1 &) = delete;
    TDatos1 &operator=(const TDatos1 &) = delete;

    // ---- the connection c ----
    using QObject::connect;
    // Opens c with these settings (closing a previous connection first) and points every
    // registered dataset at it. Throws UserError with the server's text when it cannot connect.
    void connect(const ConnectionSettings &settings);
    // Same, returning false (and the server's text) instead of throwing: the sign-in tries
    // several server accounts in turn.
    bool tryConnect(const ConnectionSettings &settings, QString *error = nullptr);
    // Closes every registered dataset (SEG included, so no rights remain) and the connection.
    void disconnect();
    bool isConnected() const;
    QSqlDatabase c() const;
    QString connectionName() const { return m_connectionName; }

    // ---- session ----
    // The signed-in user's row: "select * from emp where CODEMP = :codemp and Activo = 1".
    // The password is never part of the query; signIn() checks it in code.
    Dataset SEG;
    // Loads SEG for this user code; true when an active user row was found.
    bool loadSEG(const QString &codemp);
    // Loads SEG and checks the password against the stored value (salted hash, or a legacy
    // clear-text value, which is then re-stored hashed). On a refusal SEG is left closed.
    bool signIn(const QString &codemp, const QString &password);
    // The rights check: true when SEG's column op<right> is non-zero or SEG's Programador is 1.
    // A refused right with showMessage on calls beforeRefusal (the GUI restores the cursor
    // there) and throws UserError(rightsRefusal()). No user loaded, a NULL or a missing
    // column count as refused.
    bool DetPermiso(int right, bool showMessage);
    std::function<void()> beforeRefusal;
    static QString rightsRefusal();
    // The program's folder with a trailing separator, set at sign-in; report templates live below it.
    QString DirectorioArranque;

    // ---- company data and settings ----
    Dataset Dat;     // select * from Datos
    Dataset QConf;   // Configuraciones ordered by ID
    Dataset emp;     // one user of the users window, by the parameter codemp

    // ---- organisation and personnel ----
    Dataset Pers;       // one employee (parameter codemp) with bPuesto, bPtsJefe, bDepto and the calculated fields
    Dataset Deptos;     // departments by orden, then name
    Dataset Pts;        // positions by Orden, then name
    Dataset SuCar;      // subordinates of the employee in Pers (parameter CODEMP), calculated cName
    Dataset Atri;       // attributions of the employee in Pers (parameter CODEMP)
    Dataset LPer;       // payroll lines (PLAID) of the employee given as parameter CODEMP
    Dataset qcrearper;  // icodigo: runs f_crear_persona() when opened
    Dataset ForVar;     // FormatosVarios by ID
    Dataset QPermi;     // leave permits of one employee (codpersonal) between fe1 and fe2 (yyyymmdd numbers), with iFe
    // The kind of document format a new ForVar row takes; set by the command that opens the formats.
    int formatFilter = 1;

    // ---- other modules ----
    // A dataset of another module that must follow the connection: closed on disconnect and
    // pointed at c on every connect. Datasets are closed in the reverse order of registration,
    // so register masters before their details.
    void addDataset(Dataset *dataset);
    // Takes ownership of another subsystem's data module (payroll, reports...); find it
    // again with module<T>(). The module connects to connected()/disconnecting() as it needs.
    void attachModule(QObject *module);
    template <class T>
    T *module() const
    {
        for (const QPointer<QObject> &m : m_modules)
            if (T *t = dynamic_cast<T *>(m.data()))
                return t;
        return nullptr;
    }

    // Work to do each time a company connection is ready, after a schema upgrade the user
    // asked for and before the user is checked (the report and accounting-link modules are
    // created here). Subsystems add theirs at start-up; run in the order added.
    void addServerReadyHook(std::function<void()> hook) { m_serverReadyHooks.append(std::move(hook)); }
    void runServerReadyHooks() const
    {
        for (const auto &hook : m_serverReadyHooks)
            hook();
    }

    // Announces that employee rows were saved or deleted (lists of other modules reload).
    void notifyEmployeesChanged() { emit employeesChanged(); }

signals:
    void connected();        // c is open and every registered dataset points at it
    void disconnecting();    // c is about to close
    void employeesChanged();

private:
    void detachDatasets();
    void attachDatasets();

    QString m_connectionName;
    QList<QPointer<Dataset>> m_datasets;
    QList<QPointer<QObject>> m_modules;
    QList<std::function<void()>> m_serverReadyHooks;
};
