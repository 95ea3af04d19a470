// Opening, filtering, sorting and totalling a 100,000-row, 40-column employee-like table
// through Dataset, against the command-line client reading the same rows.
#include "bench_common.h"
#include "store/dataset.h"
#include "store/db_connection.h"
#include "store/server_accounts.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// The fill inserts whole blocks of 10,000 rows starting at 1, so a count that is not a multiple of
// 10,000 is rounded up to the next block; 100,000 gives ten blocks.
constexpr int rows = 100000;

// Resident memory of this process in bytes.
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages, multiplied here by the page size:
    // for example, 25,000 pages of 4,096 bytes give 102,400,000 bytes. An unreadable file, or one
    // with fewer than two fields, yields 0.
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The 40 columns: key, 9 integers, 10 amounts, 14 texts, 6 dates and date-times.
QStringList columnDefinitions()
{
    // The order of these definitions must match columnValues() entry for entry, because the fill's
    // INSERT names no columns. CODEMP gets seq explicitly, so AUTO_INCREMENT never picks a value.
    QStringList c{QStringLiteral("CODEMP INT AUTO_INCREMENT PRIMARY KEY")};
    for (int i = 1; i <= 9; ++i)
        c << QStringLiteral("n%1 INT").arg(i);
    for (int i = 1; i <= 10; ++i)
        c << QStringLiteral("m%1 DECIMAL(12,2)").arg(i);
    for (int i = 1; i <= 14; ++i)
        c << QStringLiteral("t%1 VARCHAR(%2)").arg(i).arg(i <= 2 ? 60 : 30);
    for (int i = 1; i <= 3; ++i)
        c << QStringLiteral("d%1 DATE").arg(i);
    for (int i = 1; i <= 3; ++i)
        c << QStringLiteral("h%1 DATETIME").arg(i);
    return c;
}

// Values computed by the server from the row number, so the fill is a few statements.
QStringList columnValues()
{
    // Forty expressions in the same order as columnDefinitions(); seq is the row number from the
    // sequence table.
    QStringList v{QStringLiteral("seq")};
    for (int i = 1; i <= 9; ++i)
        v << QStringLiteral("(seq * %1) MOD %2").arg(7 + i).arg(i == 1 ? 10 : 1000 * i);
    for (int i = 1; i <= 10; ++i)
        v << QStringLiteral("ROUND((seq * %1.37) MOD 9000 + 250, 2)").arg(i);
    const char *words[] = {"alvarez", "barrios", "castillo", "duarte", "estrada", "fuentes", "garcia", "herrera"};
    for (int i = 1; i <= 14; ++i) {
        // (seq + i) MOD 8 is 0 to 7, so ELT picks one of the eight words by a 1-based position.
        // Seq 6 with i = 1 gives ELT(8), which is 'herrera'.
        QString choice = QStringLiteral("ELT(1 + (seq + %1) MOD 8").arg(i);
        for (const char *w : words)
            choice += QStringLiteral(", '%1'").arg(QString::fromLatin1(w));
        choice += u')';
        // t5 is NULL on every tenth row and otherwise ends with the full row number. The other
        // texts end with seq MOD 97·i, so t1's suffixes repeat from 0 to 96.
        v << (i == 5 ? QStringLiteral("IF(seq MOD 10 = 0, NULL, CONCAT(%1, ' ', seq))").arg(choice)
                     : QStringLiteral("CONCAT(%1, ' ', seq MOD %2)").arg(choice).arg(97 * i));
    }
    for (int i = 1; i <= 3; ++i)
        v << QStringLiteral("DATE_ADD('2000-01-01', INTERVAL (seq * %1) MOD 9000 DAY)").arg(i);
    for (int i = 1; i <= 3; ++i)
        v << QStringLiteral("DATE_ADD('2010-01-01', INTERVAL (seq * %1) MOD 300000000 SECOND)").arg(i * 13);
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dbName = TestServer::uniqueDatabaseName(QStringLiteral("bench"));
    const QString conn = QStringLiteral("bench");
    const ConnectionSettings server = TestServer::settings();
    TestServer::createGrantedDatabase(dbName);
    int status = 0;
    {
        // The surrounding block ends before DbConnection::close, so this handle and every Dataset
        // on it are destroyed before the named connection is closed.
        QSqlDatabase db = DbConnection::open(TestServer::settings(dbName), conn);
        QElapsedTimer t;
        t.start();
        DbConnection::exec(db, QStringLiteral("CREATE TABLE pers (%1) ENGINE=InnoDB DEFAULT CHARSET=latin1")
                                   .arg(columnDefinitions().join(QStringLiteral(", "))));
        // Multi-row inserts of 10,000 rows each from the server's number sequence.
        for (int from = 1; from <= rows; from += 10000)
            DbConnection::exec(db, QStringLiteral("INSERT INTO pers SELECT %1 FROM seq_%2_to_%3")
                                       .arg(columnValues().join(QStringLiteral(", ")))
                                       .arg(from)
                                       .arg(from + 9999));
        // The fill time covers the CREATE TABLE and the ten inserts, in whole milliseconds.
        figure("fill", t.elapsed(), "ms");

        QStringList lengths;
        for (const QString &def : columnDefinitions())
            lengths << QStringLiteral("IFNULL(LENGTH(%1), 0)").arg(def.section(u' ', 0, 0));
        const double rawBytes =
            Dataset::scalar(db, QStringLiteral("SELECT SUM(%1) FROM pers").arg(lengths.join(u'+'))).toDouble();

        const QString select = QStringLiteral("SELECT * FROM pers");

        // The reference: the command-line client streaming the same rows, same server and account.
        const auto accounts = ServerAccounts::load();
        // The client is run with --batch and --quick so rows are streamed rather than buffered.
        // Its output goes to the null device, so only fetching and formatting are paid for. It
        // uses the first stored account, or an empty user and password when there is none. A
        // failing run only prints its error, and its time still counts.
        auto clientRun = [&] {
            QProcess client;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("MYSQL_PWD"), accounts.isEmpty() ? QString() : accounts.first().password);
            client.setProcessEnvironment(env);
            client.setStandardOutputFile(QProcess::nullDevice());
            QElapsedTimer c;
            c.start();
            client.start(QStringLiteral("mariadb"),
                         {QStringLiteral("--batch"), QStringLiteral("--quick"), QStringLiteral("-h"), server.host,
                          QStringLiteral("-P"), QString::number(server.port), QStringLiteral("-u"),
                          accounts.isEmpty() ? QString() : accounts.first().user, QStringLiteral("-e"), select, dbName});
            client.waitForFinished(-1);
            if (client.exitCode() != 0)
                std::fprintf(stderr, "mariadb: %s\n", client.readAllStandardError().constData());
            // The elapsed time includes the client's process start-up.
            return double(c.elapsed());
        };

        // Best of three runs each, taken in turns so that both see the same machine.
        double ours = 1e18, theirs = 1e18;
        qint64 memoryBefore = 0, memoryAfter = 0;
        int opened = 0;
        for (int run = 0; run < 3; ++run) {
            theirs = std::min(theirs, clientRun());
            // The memory sample is taken before the Dataset is built, and the timer covers open()
            // only.
            const qint64 before = residentBytes();
            Dataset ds(db, select);
            QElapsedTimer o;
            o.start();
            ds.open();
            ours = std::min(ours, double(o.elapsed()));
            if (run == 0) {   // later runs reuse the freed pages of the first
                memoryBefore = before;
                memoryAfter = residentBytes();
            }
            // The row count reported is the one from the last run.
            opened = ds.recordCount();
        }
        figure("rows", opened, "rows");
        figure("columns", 40, "columns");
        figure("open", ours, "ms");
        figure("client", theirs, "ms");

        Dataset ds(db, select);
        ds.setFilterCaseInsensitive(true);
        // This separate dataset is opened untimed for the filter, sort and sum figures that
        // follow.
        ds.open();

        QElapsedTimer f;
        f.start();
        // The filter combines an amount range, a text prefix and an OR of integer values. The
        // timing includes both setting the filter and switching it on.
        ds.setFilter(QStringLiteral("m1 BETWEEN 1000 AND 6000 AND t1 like 'g*' AND (n1 = 1  OR n1 = 2  OR n1 = 3)"));
        ds.setFiltered(true);
        figure("filter", f.nsecsElapsed() / 1e6, "ms");
        figure("filtered rows", ds.recordCount(), "rows");

        QElapsedTimer s;
        s.start();
        // The sort has two keys, separated by ';', each with its own direction. Here it runs while
        // the filter is on; it is repeated below over every row.
        ds.setSort(QStringLiteral("t3 ASC;m2 DESC"));
        figure("sort", s.nsecsElapsed() / 1e6, "ms");

        QElapsedTimer u;
        u.start();
        const long double total = ds.sum(QStringLiteral("m1")) + ds.sum(QStringLiteral("m2")) + ds.sum(QStringLiteral("m3"));
        figure("sum", u.nsecsElapsed() / 1e6, "ms");
        // Every amount is at least 250, so a total of zero or less can only mean nothing was
        // summed. That case makes the program exit with status 1.
        if (total <= 0)
            status = 1;

        ds.setFiltered(false);
        QElapsedTimer s2;
        s2.start();
        ds.setSort(QStringLiteral("t3 ASC;m2 DESC"));
        figure("sort all rows", s2.nsecsElapsed() / 1e6, "ms");

        figure("raw data", rawBytes / 1048576.0, "MB");
        figure("dataset memory", double(memoryAfter - memoryBefore) / 1048576.0, "MB");
        // The ratio is the growth of resident memory divided by the raw text bytes: a 60 MB growth
        // over 30 MB of raw data prints 2.00 x.
        figure("memory ratio", double(memoryAfter - memoryBefore) / rawBytes, "x");
        // A ratio below 1 means the dataset opened faster than the client streamed the same rows.
        std::printf("ratio: %.2f\n", ours / theirs);
        DbConnection::exec(db, QStringLiteral("DROP DATABASE `%1`").arg(dbName));
    }
    DbConnection::close(conn);
    return status;
}
