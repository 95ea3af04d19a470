#pragma once

// The import step of the personnel benchmark: `pagora-cli empleados importar` of a CSV of
// `rows` new employees on a company of its own, beside the mariadb client inserting the same
// rows as one multi-row INSERT. Prints its figures and, last, "ratio: X" (import ÷ client).
void benchEmployeeImport(int rows);
