#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// The fictional employer of the demo company, built in memory from a fixed seed so that every
// run (and the sample clock files) gets exactly the same people, codes and numbers.
namespace DemoData {

// 2026 minimum wage, non-agricultural activities, department of Guatemala (the company's seat).
constexpr double minimumDailyWage = 131.58;
constexpr double minimumMonthlyWage = 4002.28;
constexpr double incentiveBonus = 250.00;

struct Company {
    QString razonSocial;
    QString nombrePatrono;
    QString direccion;
    QString direccionPatrono;
    QString telefonos;
    int apPostal = 0;
    int numeroPatronal = 0;
    QString nit;
    QDate salaryBookStart;
};

struct Department {
    QString name;
    QString codRef;
    int orden = 999;
    QDate vacationStart;
    int vacationWorkingDays = 15;
};

struct Position {
    QString name;
    int orden = 999;
    int department = 0;     // index into departments
    int bossPosition = 0;   // index into positions (the head of the company reports to itself)
};

struct Employee {
    QString codRef;
    QString givenNames;     // nombre
    QString surnames;       // apellido
    QString gender;         // "M" / "F"
    int department = 0;     // index into departments
    int position = 0;       // index into positions
    int bossPosition = 0;   // index into positions
    QString bossName;
    QDate birthDate;
    QString birthPlace;
    QString dpi;            // "2345 67890 0101"
    QString dpiIssuedAt;
    QString nit;
    QString igss;           // affiliation number or "EN TRÁMITE"
    QString teacherLicence; // teachers only
    QString maritalStatus;
    QString profession;
    QString lastGrade;
    QString titles;
    QString languages;
    QString address;
    QString phone;
    QString nationality;
    QDate hireDate;
    QDate endDate;          // null while working
    bool working = true;
    double salary = 0;
    double bonus = incentiveBonus;
    double otherBonus = 0;
    double legalDeductions = 0;
    double savings = 0;
    double perBase = 30;
    double perTrab = 30;
    QString bankAccount;
    QString irtraCard;
    QString schedule;
    QString workday;
    QString duties;
    QTime entryTime;
    QTime exitTime;
    int clockCode = 0;      // 0: does not punch
    int clock = 0;          // which clock the employee punches on: 0 offices, 1 warehouse
    int folio = 0;

    QString fullName() const { return surnames + QStringLiteral(", ") + givenNames; }
    QString naturalName() const { return givenNames + QLatin1Char(' ') + surnames; }
};

struct Data {
    Company company;
    QList<Department> departments;
    QList<Position> positions;
    QList<Employee> employees;
    QDate referenceDate;    // the demo's "today": hire and end dates lie before it
};

// Always the same data.
const Data &build();

}
