// The payroll window's quota correction page.
#include "payroll/windows/payroll_window.h"

#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/windows/bulk_progress.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Sums of stored cents show as cents, rates as the four decimals the quotas are taken with.
QString totalText(const Dataset &ds, const QString &field)
{
    if (!ds.isOpen() || ds.isEmpty() || !ds.hasField(field))
        return QString();
    const bool rate = field.startsWith(QLatin1String("por"));
    return QString::number(ds.value(field).toDouble(), 'f', rate ? 4 : 2);
}

QLineEdit *totalBox(Dataset *ds, const QString &field)
{
    auto *box = new QLineEdit;
    box->setObjectName(QStringLiteral("ed") + field);
    box->setFixedWidth(110);
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(true);
    auto show = [box, ds, field] { box->setText(totalText(*ds, field)); };
    QObject::connect(ds, &Dataset::layoutChanged, box, show);
    QObject::connect(ds, &Dataset::currentRowChanged, box, show);
    QObject::connect(ds, &Dataset::rowChanged, box, show);
    show();
    return box;
}

} // namespace

QWidget *TFPla::buildCorrectionPage()
{
    Dataset *totals = &m_payroll.sumdatospcor;
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(12);
    const QStringList heads{QString(), QStringLiteral("Total de los recibos"), QStringLiteral("Cuota del total"),
                            QStringLiteral("Porcentaje"), QStringLiteral("Diferencia")};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(new QLabel(heads[c]), 0, c);
    struct Quota {
        QString caption;
        QString sum, quota, rate, diff;
    };
    const QList<Quota> quotas{
        {QStringLiteral("Cuota Laboral IGSS"), "slab", "sdlab", "porlab1", "diflab"},
        {QStringLiteral("Cuota Patronal IGSS"), "spat", "sdpat", "porpat", "difpat"},
        {QStringLiteral("IRTRA"), "sirtra", "sdirtra", "porirtra", "difirtra"},
        {QStringLiteral("INTECAP"), "sintecap", "sdintecap", "porintecap", "difintecap"},
    };
    int row = 1;
    for (const Quota &q : quotas) {
        grid->addWidget(new QLabel(q.caption), row, 0);
        int col = 1;
        for (const QString &field : {q.sum, q.quota, q.rate, q.diff}) {
            auto *cell = new QVBoxLayout;
            cell->setSpacing(0);
            auto *name = new QLabel(field);
            QLineEdit *box = totalBox(totals, field);
            name->setBuddy(box);
            cell->addWidget(name);
            cell->addWidget(box);
            grid->addLayout(cell, row, col++);
        }
        auto *adjust = new QPushButton(QStringLiteral("Ajustar"));
        adjust->setObjectName(QStringLiteral("btnAjustar") + q.diff);
        const auto quota = PayrollOps::Quota(m_adjustButtons.size());
        connect(adjust, &QPushButton::clicked, this, [this, quota] { run([this, quota] { pAjustar(quota); }); });
        m_adjustButtons << adjust;
        grid->addWidget(adjust, row, col);
        ++row;
    }
    for (const QString &field : {QStringLiteral("sbruto"), QStringLiteral("sbase")}) {
        auto *name = new QLabel(field);
        QLineEdit *box = totalBox(totals, field);
        name->setBuddy(box);
        grid->addWidget(name, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    m_removeAdjustments = new QPushButton(QStringLiteral("Eliminar Ajustes"));
    m_removeAdjustments->setObjectName(QStringLiteral("btnEliminarAjustes"));
    connect(m_removeAdjustments, &QPushButton::clicked, this, [this] { run([this] { pEliminarAjustes(); }); });
    grid->addWidget(m_removeAdjustments, row, 1);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(6, 1);
    return page;
}

void TFPla::pAjustar(PayrollOps::Quota quota)
{
    savePendingHeader();
    m_payroll.requirePayroll();
    BulkProgress progress(PayrollTexts::updatingLabel, m_payroll.DPla.recordCount());
    PayrollOps::adjustQuota(m_payroll, quota, progress.reporter());
}

void TFPla::pEliminarAjustes()
{
    savePendingHeader();
    m_payroll.requirePayroll();
    PayrollOps::removeAdjustments(m_payroll);
}
