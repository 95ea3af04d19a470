#pragma once
#include <QIcon>

// The pictures of the record toolbar, drawn in code like the ribbon's.
enum class RecordIcon { Search, New, Save, Cancel, Delete, Refresh };

// 16, 24 and 32 pixel renderings of one picture.
QIcon recordIcon(RecordIcon kind);
