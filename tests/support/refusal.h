#pragma once
#include "store/user_error.h"

#include <QString>

#include <functional>

// What a piece of work refused with (its UserError's text); empty when it went through.
inline QString refusalOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const UserError &e) {
        return e.message();
    }
    return QString();
}
