#pragma once
#include "test_company.h"

#include <QDate>
#include <QMap>
#include <QString>

// A small company for the report tests: three departments whose hand order (Bodega,
// Ventas, Contabilidad) differs from their names' order, two positions (Jefe before Auxiliar),
// five active employees and these payrolls:
//   march   "SALARIOS" of 31 Mar 2024 with a line for Zapata, Alvarez, Bran (PerBase 0) and Cruz;
//   august  "SALARIOS" of 31 Aug 2023 with Zapata and Espino (who is in no other payroll);
//   bonus   "BONO 14" of 15 Jan 2024 with Zapata (its pay is no base of the bonus);
//   empty   a payroll without lines.
// Alvarez's March line has bono14_incluir 'NO'.
struct ReportCompany {
    ReportCompany();

    TestCompany company;
    int bodega = 0, ventas = 0, contabilidad = 0;
    int jefe = 0, auxiliar = 0;
    int zapata = 0, alvarez = 0, bran = 0, cruz = 0, espino = 0;
    int march = 0, august = 0, bonus = 0, empty = 0;
    QMap<QString, int> lines;   // "zapata", "alvarez"... -> their March line id
};
