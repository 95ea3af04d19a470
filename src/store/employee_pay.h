#pragma once

class Dataset;

// The pay values of one employee (pers) that a payroll receipt copies: what the employee
// search hands back and what the line generators read.
struct EmployeePay {
    int codemp = 0;
    int Laborando = 0;
    double DescLey = 0;
    double PerBase = 0;
    double PerTrab = 0;
    double Bonificacion = 0;
    double Sueldos = 0;
    double caja_ahorro = 0;
    double otBonificacion = 0;
};

// Reads them from the current row of a dataset over pers that has these columns.
EmployeePay employeePayOf(const Dataset &ds);
