/*
 * Every document command here answers with the same information message on the given parent
 * window, whatever employee code it is passed.
 */
#include "personnel/windows/employee_documents.h"

#include "controls/messages.h"

// Stands in until the documents arrive.
namespace EmployeeDocuments {

namespace {
void pending(QWidget *parent)
{
    Messages::info(QStringLiteral("Disponible próximamente."), parent);
}
} // namespace

// The employee code is ignored.
void vacationNotice(QWidget *parent, int) { pending(parent); }
void vacationNoticeBatch(QWidget *parent) { pending(parent); }
void configureFormats(QWidget *parent) { pending(parent); }
void prefabricatedFormat(QWidget *parent, int) { pending(parent); }

}
