/*
 * Fixed table of the rights the users window shows, under four headings. Each number is the n of
 * the emp column op<n>, and the window uses it both as the bound column and in the check box's
 * object name. The list is built once, on the first call, as a function-local static and returned
 * by reference, so every caller shares the same copy.
 */
#include "app/shell/user_rights.h"

const QList<UserRightGroup> &userRightGroups()
{
    // Entries are in display order, not numeric order: 18 sits among the basics and 10 comes last.
    // Number 1 appears nowhere, so it gets no box.
    static const QList<UserRightGroup> groups = {
        {QStringLiteral("BASICOS"),
         {{5, QStringLiteral("Acceso a esta ventana - Creación y edición de usuarios")},
          {4, QStringLiteral("Datos generales de la empresa")},
          {3, QStringLiteral("Configuración de Puestos de trabajo")},
          {18, QStringLiteral("Configuración de Departamentos")},
          {6, QStringLiteral("Configuraciones varias")},
          {2, QStringLiteral("Actualizaciones a la base de datos")}}},
        {QStringLiteral("PLANILLAS"),
         {{7, QStringLiteral("Acceso inicial - Solo Lectura")},
          {8, QStringLiteral("Agregar y modificar datos")},
          {19, QStringLiteral("Poder cambiar el estado de la planilla HISTORICO/EDICION")},
          {11, QStringLiteral("Revisión de contabilidad")},
          {12, QStringLiteral("Revisión de gerencia")},
          {13, QStringLiteral("Revision de auditoría")}}},
        {QStringLiteral("PERSONAL"),
         {{14, QStringLiteral("Acceso inicial - Solo Lectura")},
          {15, QStringLiteral("Agregar y modificar datos")}}},
        {QStringLiteral("REPORTES DE MARCAJES EN RELOJES"),
         {{9, QStringLiteral("Cargar registros desde reloj digital")},
          {16, QStringLiteral("Reportes de Marcaje de Relojes")},
          {17, QStringLiteral("Revisión de Registros de Ingresos")},
          {10, QStringLiteral("Ventana de reparación de fechas incorrectas")}}},
    };
    return groups;
}
