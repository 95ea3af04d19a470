// The payroll window's quota correction page.
#include "payroll/windows/payroll_window.h"

#include "grid/number_pattern.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/windows/bulk_progress.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Amounts in cents with thousands separators; rates as the percentage the quotas are taken
// with (the fraction cut to four decimals is a percentage with two).
QString totalText(const Dataset &ds, const QString &field)
{
    // Reads the current row of `ds`. It gives "" while the dataset is closed, empty or without the
    // field, so a box stays blank rather than showing a zero.
    if (!ds.isOpen() || ds.isEmpty() || !ds.hasField(field))
        return QString();
    const long double value = ds.value(field).toDouble();
    const QString cents = QStringLiteral("###,###,##0.00");
    // Fields named "por…" hold fractions: 0.0483 × 100 = 4.83 gives "4.83 %". Other fields give
    // amounts, so 1234567.5 gives "1,234,567.50".
    if (field.startsWith(QLatin1String("por")))
        return formatNumberPattern(value * 100, cents) + QStringLiteral(" %");
    return formatNumberPattern(value, cents);
}

QLineEdit *totalBox(Dataset *ds, const QString &field)
{
    auto *box = new QLineEdit;
    box->setObjectName(QStringLiteral("ed") + field);
    box->setFixedWidth(110);
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(true);
    // The lambda keeps its own copies of the pointer and the field name, and `box` is the
    // connection context, so the three connections end when the box is destroyed.
    auto show = [box, ds, field] { box->setText(totalText(*ds, field)); };
    // Three triggers: a reload or re-sort, a move to another row, and an edit of a row; any of
    // them refills the box.
    QObject::connect(ds, &Dataset::layoutChanged, box, show);
    QObject::connect(ds, &Dataset::currentRowChanged, box, show);
    QObject::connect(ds, &Dataset::rowChanged, box, show);
    // Filled once now, since no signal may come before the page is shown.
    show();
    return box;
}

// A total with its caption above it.
QVBoxLayout *captionedBox(Dataset *ds, const QString &field, const QString &caption)
{
    auto *cell = new QVBoxLayout;
    cell->setSpacing(0);
    auto *label = new QLabel(caption);
    QLineEdit *box = totalBox(ds, field);
    // The buddy and the accessible name both tie the caption to its read-only box.
    label->setBuddy(box);
    box->setAccessibleName(caption);
    cell->addWidget(label);
    cell->addWidget(box);
    return cell;
}

} // namespace

QWidget *TFPla::buildCorrectionPage()
{
    Dataset *totals = &m_payroll.sumdatospcor;
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // Each quota names the four fields of sumdatospcor that its row shows: its sum from the
    // receipts, the quota on the sum, the rate and the difference.
    struct Quota {
        QString title;   // the row's title
        QString name;    // the quota as the captions name it, first at the start and then inside
        QString inner;
        QString sum, quota, rate, diff;
    };
    const QList<Quota> quotas{
        {QStringLiteral("Cuota Laboral IGSS"), QStringLiteral("Cuota laboral"), QStringLiteral("cuota laboral"),
         "slab", "sdlab", "porlab1", "diflab"},
        {QStringLiteral("Cuota Patronal IGSS"), QStringLiteral("Cuota patronal"), QStringLiteral("cuota patronal"),
         "spat", "sdpat", "porpat", "difpat"},
        {QStringLiteral("IRTRA"), QStringLiteral("IRTRA"), QStringLiteral("IRTRA"), "sirtra", "sdirtra", "porirtra",
         "difirtra"},
        {QStringLiteral("INTECAP"), QStringLiteral("INTECAP"), QStringLiteral("INTECAP"), "sintecap", "sdintecap",
         "porintecap", "difintecap"},
    };
    int row = 0;
    for (const Quota &q : quotas) {
        auto *title = new QLabel(q.title);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        grid->addWidget(title, row, 0, Qt::AlignBottom);
        const QList<std::pair<QString, QString>> cells{
            {q.sum, q.name + QStringLiteral(" de los recibos")},
            {q.quota, q.name + QStringLiteral(" de la suma")},
            {q.rate, QStringLiteral("% ") + q.inner},
            {q.diff, QStringLiteral("Diferencia ") + q.inner},
        };
        int col = 1;
        // Columns 1 to 4 get the boxes in the order of `cells`; the Ajustar button then goes into
        // column 5.
        for (const auto &[field, caption] : cells)
            grid->addLayout(captionedBox(totals, field, caption), row, col++);
        auto *adjust = new QPushButton(QStringLiteral("Ajustar"));
        adjust->setObjectName(QStringLiteral("btnAjustar") + q.diff);
        // The button of row i passes Quota(i): IRTRA, the third row, passes Quota(2). The order of
        // `quotas` therefore goes with the order of PayrollOps::Quota, and m_adjustButtons must be
        // empty when the page is built.
        const auto quota = PayrollOps::Quota(m_adjustButtons.size());
        connect(adjust, &QPushButton::clicked, this, [this, quota] { run([this, quota] { pAjustar(quota); }); });
        m_adjustButtons << adjust;
        grid->addWidget(adjust, row, col, Qt::AlignBottom);
        ++row;
    }
    // After the four quota rows, row 4 holds the gross salary and the quota base under the first
    // two box columns.
    grid->addLayout(captionedBox(totals, QStringLiteral("sbruto"), QStringLiteral("Salario bruto de los recibos")), row, 1);
    grid->addLayout(captionedBox(totals, QStringLiteral("sbase"), QStringLiteral("Base de las cuotas")), row, 2);
    ++row;
    m_removeAdjustments = new QPushButton(QStringLiteral("Eliminar Ajustes"));
    m_removeAdjustments->setObjectName(QStringLiteral("btnEliminarAjustes"));
    connect(m_removeAdjustments, &QPushButton::clicked, this, [this] { run([this] { pEliminarAjustes(); }); });
    grid->addWidget(m_removeAdjustments, row, 1);
    // The empty row below the last button and the empty column 6 take up the spare space, which
    // keeps the grid in the top-left corner.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(6, 1);
    return page;
}

void TFPla::pAjustar(PayrollOps::Quota quota)
{
    // Any pending header edit is saved before the payroll check and the adjustment read the data.
    savePendingHeader();
    m_payroll.requirePayroll();
    // The gauge's range is the number of DPla lines. Its destructor hides the window when this
    // scope ends, even if adjustQuota throws.
    BulkProgress progress(PayrollTexts::updatingLabel, m_payroll.DPla.recordCount());
    PayrollOps::adjustQuota(m_payroll, quota, progress.reporter());
}

void TFPla::pEliminarAjustes()
{
    savePendingHeader();
    m_payroll.requirePayroll();
    // No progress window is shown for this operation, unlike pAjustar.
    PayrollOps::removeAdjustments(m_payroll);
}
