#pragma once
#include "store/user_error.h"

#include <QHash>

#include <cstdio>
#include <functional>
#include <QString>
#include <QStringList>

class TDatos1;

// What the commands that sign in as a program user share: their options and the sign-in.
namespace CliSession {

// A mistake in the command line itself (exit status 2).
struct UsageError : UserError {
    using UserError::UserError;
};

struct Arguments {
    QStringList positional;            // in order
    QHash<QString, QString> values;    // "--option" -> value
    QStringList flags;                 // options without a value that were given
    bool help = false;                 // --help or -h
};

// "--option value" and "--option=value" for the `known` options, the `flags` alone, the rest
// positional. `command` names the help in the refusals ("imprimir"). Throws UsageError.
Arguments parse(const QStringList &arguments, const QStringList &known, const QStringList &flags, const QString &command);

// The options every signed-in command takes, for `known`.
QStringList connectionOptions();

// Connects Datos1's module to --servidor/--puerto/--base with the accounts file, runs the
// start-up hooks and signs in --usuario (or PAGORA_USUARIO) with the password of
// --clave-archivo, PAGORA_CLAVE or the terminal. Throws UsageError or UserError.
// Without `runHooks` the hooks are left out: a check of the user before upgrading a database the
// hooks may not read yet.
void signIn(TDatos1 &datos, const QHash<QString, QString> &values, bool runHooks = true);
// The same on the program's Datos1, then checks the right the window of the command asks.
TDatos1 &signIn(const QHash<QString, QString> &values, int right);

// The whole number given to a required option; `command` names the help in the refusals.
// Throws UsageError.
int number(const QHash<QString, QString> &values, const QString &option, const QString &command);

// One line on a stream, flushed.
void printLine(std::FILE *stream, const QString &text);

// Runs a command: its own exit status, or a refusal on one line of standard error with
// status 2 for a UsageError and 1 for any other error.
int guarded(const std::function<int()> &command);

}
