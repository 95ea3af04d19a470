#pragma once
#include "store/dataset.h"

#include <QSqlDatabase>

#include <memory>

// Keeps a dataset from reading each saved row back from the server while a bulk loop saves
// rows whose stored values it computed itself; the caller reopens or keeps the rows it wrote.
class NoRereadAfterPost {
public:
    explicit NoRereadAfterPost(Dataset &ds) : m_ds(ds) { m_ds.setRefreshAfterPost(false); }
    ~NoRereadAfterPost() { m_ds.setRefreshAfterPost(true); }
    NoRereadAfterPost(const NoRereadAfterPost &) = delete;
    NoRereadAfterPost &operator=(const NoRereadAfterPost &) = delete;

private:
    Dataset &m_ds;
};

// Groups the saves of a long loop into transactions of a few hundred rows, so that the server
// does not flush once per row. Every row saved before a failure must stay: on a failure the
// caller calls finish(), which commits what was saved (a failed statement never wrote its
// own row) and lets the error go on.
// Given a dataset, its new rows are written together, in multi-row statements, just before
// each commit; their rules still run one by one as each row is posted.
class SaveBatch {
public:
    explicit SaveBatch(const QSqlDatabase &db, Dataset *groupedInserts = nullptr, int rowsPerTransaction = 250)
        : m_db(db), m_size(rowsPerTransaction), m_grouped(groupedInserts)
    {
        if (m_grouped)
            m_grouped->setGroupedInserts(true);
    }
    ~SaveBatch()
    {
        finishQuietly();
        if (m_grouped)
            m_grouped->setGroupedInserts(false);
    }
    SaveBatch(const SaveBatch &) = delete;
    SaveBatch &operator=(const SaveBatch &) = delete;

    // Call before each save.
    void begin()
    {
        if (!m_transaction)
            m_transaction = std::make_unique<Transaction>(m_db);
    }
    // Call after each successful save.
    void saved()
    {
        if (++m_rows >= m_size)
            finish();
    }
    // Writes the pending rows and commits the rows saved so far; throws UserError when the
    // server refuses, after committing the rows written before the refused one.
    void finish()
    {
        int rows = m_rows;
        m_rows = 0;
        if (!m_transaction)
            return;
        std::unique_ptr<Transaction> t = std::move(m_transaction);
        if (m_grouped) {
            const int pending = m_grouped->pendingInserts();
            try {
                m_grouped->flushInserts();
            } catch (...) {
                rows -= pending - m_grouped->lastFlushWritten();
                try {
                    t->commit();
                    m_committed += rows;
                } catch (...) {
                }
                throw;
            }
        }
        t->commit();
        m_committed += rows;
    }
    // The rows whose commit the server confirmed: after a lost server, what is surely stored.
    int committed() const { return m_committed; }
    // The same, inside an error path: a second error must not hide the first.
    void finishQuietly()
    {
        try {
            finish();
        } catch (...) {
        }
    }

private:
    QSqlDatabase m_db;
    int m_size;
    Dataset *m_grouped = nullptr;
    int m_rows = 0;
    int m_committed = 0;
    std::unique_ptr<Transaction> m_transaction;
};
