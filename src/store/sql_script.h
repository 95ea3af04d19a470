#pragma once
#include <QString>
#include <QStringList>

// Multi-statement SQL scripts. The server protocol takes one statement at a time and has no
// DELIMITER (that is a feature of the command-line client), so scripts are split here.
namespace SqlScript {

// Splits a script into its statements on ';' outside quotes ('...', "...", `...`), comments
// (-- , #, /* */) and the BEGIN ... END bodies of triggers, functions and procedures (which
// hold semicolons of their own; CASE ... END and END IF/LOOP/WHILE/REPEAT/CASE are followed
// inside them). Comments are left out; each statement is trimmed and carries no final ';'.
// Empty statements are dropped.
QStringList split(const QString &script);

}
