#pragma once
#include <QString>

#include <memory>

// Opens a document (a filled form, the user manual) with the desktop's program for it. The
// program uses the desktop's services; tests install their own opener to see what would open.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // True when the desktop took the file.
    virtual bool open(const QString &path) = 0;
};

namespace Documents {
DocumentOpener &opener();
// Null puts the desktop's opener back.
void setOpener(std::unique_ptr<DocumentOpener> opener);
bool open(const QString &path);
}
