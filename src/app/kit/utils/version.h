#pragma once
#include <QString>

// The program's file version, compiled in from the build ("3.1.1.60").
QString programVersion();
