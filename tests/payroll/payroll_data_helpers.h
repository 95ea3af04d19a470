#pragma once
#include "test_company.h"

#include "payroll/calc/line_calc.h"
#include "payroll/data/payroll_data.h"
#include "store/datos1.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <memory>

// A company database with the shared data module connected to it and the payroll module
// attached, and one program user per set of payroll rights the tests need.
class PayrollFixture {
public:
    PayrollFixture();
    ~PayrollFixture();

    TestCompany &company() { return *m_company; }
    TDatos1 &datos() { return *m_datos; }
    PayrollData &payroll() { return Payroll(); }

    // Signs in one of the users below (rights as listed) without a password round trip.
    //   ADMIN  Programador         CAPT  7, 8          LECT  7
    //   GER    7, 12               CONT  7, 11         AUD   7, 13
    //   HIST   7, 8, 19
    void signInAs(const QString &code);

    // The stored columns of one line, as the database holds them.
    QVariantMap storedLine(int detplaid) const;
    // The line's inputs as the database holds them (NULL as 0).
    PayrollCalc::PayrollLineInputs storedInputs(int detplaid) const;

private:
    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<TDatos1> m_datos;
};

// The same, on any connection to a company database.
QVariantMap storedLine(const QSqlDatabase &db, int detplaid);
PayrollCalc::PayrollLineInputs storedInputs(const QSqlDatabase &db, int detplaid);

// The names of the stored results of a line and their values in a computed save.
QList<std::pair<QString, double>> storedResults(const PayrollCalc::PayrollLineSave &save);
