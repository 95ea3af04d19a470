/*
 * Keeps one process-wide DocumentOpener, created on first use as the desktop opener.
 * Documents::open forwards each path to whichever opener setOpener last installed, and installing
 * null puts a fresh desktop opener back.
 */
#include "app/kit/utils/document_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopOpener : public DocumentOpener {
public:
    bool open(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

std::unique_ptr<DocumentOpener> &current()
{
    static std::unique_ptr<DocumentOpener> opener = std::make_unique<DesktopOpener>();
    return opener;
}

} // namespace

namespace Documents {

DocumentOpener &opener()
{
    return *current();
}

void setOpener(std::unique_ptr<DocumentOpener> opener)
{
    current() = opener ? std::move(opener) : std::make_unique<DesktopOpener>();
}

bool open(const QString &path)
{
    return opener().open(path);
}

}
