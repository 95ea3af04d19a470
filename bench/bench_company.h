#pragma once
// The companies the benchmarks fill: numbered departments and positions, and the data module
// connected to the company as the program's start-up connects it.
#include "data_startup.h"
#include "store/datos1.h"
#include "test_company.h"

#include <QDir>
#include <QStringList>

#include <memory>

// Departments and positions 1..count, named "Departamento N" and "Puesto N", in that order.
inline void addDepartmentsAndPositions(TestCompany &company, int count)
{
    QStringList departments, positions;
    for (int n = 1; n <= count; ++n) {
        departments << QStringLiteral("(%1, 'Departamento %1', %1)").arg(n);
        positions << QStringLiteral("(%1, 'Puesto %1', %1)").arg(n);
    }
    company.exec(QStringLiteral("INSERT INTO deptos (DEPTOID, Departamento, orden) VALUES ") + departments.join(u','));
    company.exec(QStringLiteral("INSERT INTO pts (PTOID, Puesto, Orden) VALUES ") + positions.join(u','));
}

inline std::unique_ptr<TDatos1> connectedDataModule(const TestCompany &company)
{
    auto datos = DataStartup::createDatos1();
    datos->DirectorioArranque = QDir::currentPath() + QLatin1Char('/');
    datos->connect(company.settings());
    datos->runServerReadyHooks();
    return datos;
}
