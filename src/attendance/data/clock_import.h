#pragma once
#include "attendance/data/clock_file.h"
#include "attendance/data/clock_settings.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

// The transfer of a loaded clock sheet into `regingresos`. Rows are read in file order; each
// worker code is matched to the one employee whose `codmarcaje` is that code (never 0), active
// workers first: a former worker counts only where no active one has the code. A
// punch of the same employee, punch date and minute of the day (`hmin`) already stored, or
// met earlier in the file, is reported and skipped. New punches are written in multi-row
// statements of a few hundred rows, each its own transaction: a stop or an error keeps every
// row processed before it.
class ClockImport {
public:
    struct Counts {
        int inserted = 0;
        int notFound = 0;
        int alreadyEntered = 0;
        int shared = 0;         // codes of more than one worker: nothing stored
        int notProcessed = 0;   // rows left when a stop or an unreadable row ended the run
        int rows = 0;
    };

    // Called before each row (1-based) with the row count; returning false stops the transfer
    // before that row, keeping what was stored.
    using Step = std::function<bool(int row, int total)>;

    ClockImport(const QSqlDatabase &db, const ClockColumns &columns);

    // The load date stored in `FeIngreso`; today unless set.
    void setLoadDate(const QDate &date) { m_loadDate = date; }
    // Rows per insert statement.
    void setBatchSize(int rows) { m_batchSize = rows; }
    // The user a second workstation is told about while this transfer runs.
    void setUserCode(const QString &code) { m_userCode = code; }

    // Runs the transfer, one workstation at a time: two transfers at once would each find the
    // other's punches not yet stored and write them twice. Throws UserError while another runs,
    // on an empty sheet, a column the sheet lacks, a cell
    // that cannot be read (naming row, column and text) or a failed write (saying how many rows
    // are stored); the logs and counts then hold what was done up to there.
    void run(const ClockSheet &sheet, const Step &step = {});

    const Counts &counts() const { return m_counts; }
    bool stopped() const { return m_stopped; }
    // "Logs": every line; "Códigos no encontrados": the codes without an employee.
    const QStringList &log() const { return m_log; }
    const QStringList &notFoundLog() const { return m_notFoundLog; }

    static QString emptySheetRefusal();

private:
    struct Private;
    void appendSummary();

    QSqlDatabase m_db;
    ClockColumns m_columns;
    QDate m_loadDate;
    QString m_userCode;
    int m_batchSize = 250;
    Counts m_counts;
    bool m_stopped = false;
    QStringList m_log;
    QStringList m_notFoundLog;
};
