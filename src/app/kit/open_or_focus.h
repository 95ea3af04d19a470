#pragma once
#include <QWidget>

#include <functional>
#include <type_traits>
#include <typeinfo>

namespace OpenOrFocusDetail {
// Finds the open window whose class is exactly `type`, or creates one with `create`; shows it
// in front. Errors show "Error: " and their text; the result is then null.
QWidget *run(const std::type_info &type, const std::function<QWidget *()> &create);
}

// Opens the one window of class T, or brings the open one to the front: at most one instance
// of each window class exists (a class derived from T is another class). Child windows
// (Tftemp2) go into the main window's MDI area maximised; other windows are shown in front.
//
//   registerCommand("Datos", 4, [] { openOrFocus<Tfdatos>(); });
template <class T>
T *openOrFocus()
{
    static_assert(std::is_base_of_v<QWidget, T>, "openOrFocus opens windows");
    return static_cast<T *>(OpenOrFocusDetail::run(typeid(T), [] { return new T; }));
}
