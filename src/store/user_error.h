#pragma once
#include <QString>
#include <stdexcept>

// A refusal or failure meant for the user: its text is shown as it stands.
// Every rule of the program refuses by throwing one; windows and commands catch it at
// their boundary and show it through the standard error display.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
