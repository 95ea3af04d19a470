// The payroll window's header pages: settings, signatures and the quota correction.
#include "payroll/windows/payroll_window.h"

#include "controls/binders.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLineEdit *boundBox(Dataset *ds, const QString &field, int width, bool readOnly = false)
{
    auto *box = new QLineEdit;
    box->setObjectName(QStringLiteral("ed") + field);
    box->setFixedWidth(width);
    Binders::bind(box, ds, field);
    if (readOnly) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

QCheckBox *boundCheck(Dataset *ds, const QString &field, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QStringLiteral("ch") + field);
    Binders::bind(box, ds, field);
    return box;
}

QDateEdit *boundDate(Dataset *ds, const QString &field)
{
    auto *edit = new QDateEdit;
    edit->setObjectName(QStringLiteral("de") + field);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setFixedWidth(120);
    Binders::bind(edit, ds, field);
    return edit;
}

QLabel *boldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

QWidget *TFPla::buildConfigPage()
{
    Dataset *pla = &m_payroll.Pla;
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    scroll->setWidget(page);
    auto *columns = new QHBoxLayout(page);
    columns->setContentsMargins(10, 10, 10, 10);
    columns->setSpacing(16);

    // Left: what the payroll is.
    auto *left = new QVBoxLayout;
    auto *form = new QFormLayout;
    form->setVerticalSpacing(3);
    form->addRow(QStringLiteral("Código"), boundBox(pla, QStringLiteral("IDPLA"), 80, true));
    form->addRow(QStringLiteral("Fecha"), boundDate(pla, QStringLiteral("FECHA")));
    auto *yearMonth = new QHBoxLayout;
    yearMonth->addWidget(boundBox(pla, QStringLiteral("Anio"), 60, true));
    yearMonth->addWidget(boundBox(pla, QStringLiteral("Mes"), 40, true));
    yearMonth->addStretch();
    form->addRow(QStringLiteral("Año y mes de planilla:"), yearMonth);
    auto *category = new QComboBox;
    category->setObjectName(QStringLiteral("cbCODCATEGORIA"));
    category->addItems(PayrollOps::allCategories());
    category->setFixedWidth(200);
    Binders::bind(category, pla, QStringLiteral("CODCATEGORIA"));
    form->addRow(QStringLiteral("Categoría de la Planilla"), category);
    form->addRow(QStringLiteral("Título de la Planilla"), boundBox(pla, QStringLiteral("Titulo_Planilla"), 380));
    auto *nota = new QPlainTextEdit;
    nota->setObjectName(QStringLiteral("meNota"));
    nota->setFixedSize(380, 52);
    Binders::bind(nota, pla, QStringLiteral("Nota"));
    form->addRow(QStringLiteral("Observaciones adicionales"), nota);
    m_historicalBox = new QCheckBox(QStringLiteral("¿Histórica?"));
    m_historicalBox->setObjectName(QStringLiteral("chOperado"));
    m_historicalBox->setAutoFillBackground(true);
    Binders::bind(m_historicalBox, pla, QStringLiteral("Operado"));
    // Closing and reopening is "Histórica"'s work, never a click here.
    m_historicalBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_historicalBox->setFocusPolicy(Qt::NoFocus);
    form->addRow(QString(), m_historicalBox);
    left->addLayout(form);

    auto *dates = new QFormLayout;
    dates->setVerticalSpacing(3);
    dates->addRow(QStringLiteral("Fecha inicial Bono/Aguinaldo"), boundDate(pla, QStringLiteral("bono_fecha_inicial")));
    dates->addRow(QStringLiteral("Fecha Final Bono/Aguinaldo"), boundDate(pla, QStringLiteral("bono_fecha_final")));
    left->addLayout(dates);
    auto *aguinaldo = new QGroupBox(QStringLiteral("El cálculo de aguinaldo incluye"));
    auto *ag = new QGridLayout(aguinaldo);
    ag->addWidget(boundCheck(pla, QStringLiteral("ag_ordinario"), QStringLiteral("Ag. Ordinario")), 0, 0);
    ag->addWidget(boundCheck(pla, QStringLiteral("ag_extra"), QStringLiteral("Ag. Extra")), 0, 1);
    ag->addWidget(boundCheck(pla, QStringLiteral("ag_otras_boni"), QStringLiteral("Ag. Bonif. Extra")), 1, 0);
    ag->addWidget(boundCheck(pla, QStringLiteral("ag_boni"), QStringLiteral("Ag. Bonificacion")), 1, 1);
    ag->addWidget(boundCheck(pla, QStringLiteral("ag_ot_ing"), QStringLiteral("Ag. Otros Ingresos")), 2, 0);
    left->addWidget(aguinaldo);

    auto *transfer = new QHBoxLayout;
    auto *transferLabel = new QLabel(QStringLiteral("Número de transferencia"));
    QLineEdit *transferBox = boundBox(pla, QStringLiteral("transferencia"), 200);
    transferLabel->setBuddy(transferBox);
    auto *apply = new QPushButton(QStringLiteral("Aplicar a todos los recibos"));
    apply->setObjectName(QStringLiteral("btnAplicarTransferencia"));
    connect(apply, &QPushButton::clicked, this, [this] { run([this] { pAplicarTransferencia(); }); });
    transfer->addWidget(transferLabel);
    transfer->addWidget(transferBox);
    transfer->addWidget(apply);
    transfer->addStretch();
    left->addLayout(transfer);

    left->addStretch();
    columns->addLayout(left);

    // Right: how the lines are computed.
    auto *right = new QVBoxLayout;
    auto *notice = new QLabel(QStringLiteral(
        "IMPORTANTE:\nLos cambios en la configuración solo tienen efecto antes de ingresar los recibos.\n"
        "Si ya los ingresó, haga clic en el botón ACTUALIZAR del área \"Recibos Individuales Planilla\"."));
    notice->setObjectName(QStringLiteral("lblImportante"));
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    notice->setStyleSheet(QStringLiteral("color: #8b0000;"));
    right->addWidget(notice);
    auto *quotas = new QGroupBox(QStringLiteral("Los % de las Cuotas IGSS para Generar la Planilla son;"));
    auto *q = new QFormLayout(quotas);
    q->addRow(QStringLiteral("El % de Cuota Laboral IGSS es:"), boundBox(pla, QStringLiteral("PorLabIGSS"), 70));
    q->addRow(QStringLiteral("IGSS Pat"), boundBox(pla, QStringLiteral("pIgss"), 70));
    q->addRow(QStringLiteral("IRTRA"), boundBox(pla, QStringLiteral("pIrtra"), 70));
    q->addRow(QStringLiteral("INTECAP"), boundBox(pla, QStringLiteral("pIntecap"), 70));
    // The save writes the sum of the three: typing it would be lost.
    q->addRow(QStringLiteral("Total Patronal"), boundBox(pla, QStringLiteral("PorPatIGSS"), 70, true));
    right->addWidget(quotas);

    auto *base = new QGroupBox(QStringLiteral("Para Calcular las Coutas IGSS se Incluye lo siguiente:"));
    auto *b = new QVBoxLayout(base);
    QCheckBox *ord = boundCheck(pla, QStringLiteral("ChOrd"), QStringLiteral("Se Incluye el Ordinario"));
    QCheckBox *extra = boundCheck(pla, QStringLiteral("ChExtra"), QStringLiteral("Se Incluye el Extraordinario"));
    // Ordinary and overtime pay are always in the quota base.
    for (QCheckBox *fixed : {ord, extra}) {
        fixed->setAttribute(Qt::WA_TransparentForMouseEvents);
        fixed->setFocusPolicy(Qt::NoFocus);
    }
    b->addWidget(ord);
    b->addWidget(extra);
    b->addWidget(boundCheck(pla, QStringLiteral("ChVaca"), QStringLiteral("También las Vacaciones")));
    b->addWidget(boundCheck(pla, QStringLiteral("ChAgui"), QStringLiteral("Los Aguinaldos")));
    b->addWidget(boundCheck(pla, QStringLiteral("ChBoni"), QStringLiteral("La Bonificación (Dto. 37-2001)")));
    b->addWidget(boundCheck(pla, QStringLiteral("ChOtros"), QStringLiteral("Los Otros Ingresos")));
    b->addWidget(boundCheck(pla, QStringLiteral("ChBono14"), QStringLiteral("El Bono 14")));
    right->addWidget(base);

    auto *overtime = new QGroupBox(QStringLiteral("Para Calcular el importe Extraordinario"));
    auto *o = new QGridLayout(overtime);
    o->addWidget(new QLabel(QStringLiteral("El Sueldo Base se Divide en:")), 0, 0);
    o->addWidget(boundBox(pla, QStringLiteral("DiasBase"), 60), 0, 1);
    o->addWidget(new QLabel(QStringLiteral("dias")), 0, 2);
    o->addWidget(new QLabel(QStringLiteral("El Resultado se Divide en: ")), 1, 0);
    o->addWidget(boundBox(pla, QStringLiteral("HorasBase"), 60), 1, 1);
    o->addWidget(new QLabel(QStringLiteral("horas")), 1, 2);
    o->addWidget(new QLabel(QStringLiteral("El valor de la Hora Ordinaria se Multiplica por:")), 2, 0);
    o->addWidget(boundBox(pla, QStringLiteral("ExtrasBase"), 60), 2, 1);
    // Under the aguinaldo settings, so that the page shows whole on a laptop screen.
    left->insertWidget(left->count() - 1, overtime);
    right->addStretch();
    columns->addLayout(right);
    columns->addStretch();
    return scroll;
}

QWidget *TFPla::buildSignaturePage()
{
    Dataset *pla = &m_payroll.Pla;
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(10);
    grid->addWidget(boldLabel(QStringLiteral("Autorización de la Planilla")), 0, 0, 1, 3);
    struct Row {
        QString caption;
        QString field;
        int signature;   // -1: no button
    };
    const QList<Row> rows{
        {QStringLiteral("Elaborado"), QStringLiteral("hechopor"), -1},
        {QStringLiteral("Gerencia"), QStringLiteral("aprobado"), int(PayrollOps::Signature::Management)},
        {QStringLiteral("Contabilidad"), QStringLiteral("verifContabilidad"), int(PayrollOps::Signature::Accounting)},
        {QStringLiteral("Auditoría"), QStringLiteral("verifAuditoria"), int(PayrollOps::Signature::Audit)},
    };
    int r = 1;
    for (const Row &row : rows) {
        auto *label = new QLabel(row.caption);
        QLineEdit *box = boundBox(pla, row.field, 160, true);
        label->setBuddy(box);
        m_signatureBoxes.insert(row.field.toLower(), box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        if (row.signature >= 0) {
            auto *ok = new QPushButton(QStringLiteral("OK"));
            ok->setObjectName(QStringLiteral("btnFirma") + row.field);
            ok->setFixedWidth(50);
            const auto which = PayrollOps::Signature(row.signature);
            connect(ok, &QPushButton::clicked, this, [this, which] { run([this, which] { pFirmar(which); }); });
            m_signButtons.insert(row.signature, ok);
            grid->addWidget(ok, r, 2);
        }
        ++r;
    }
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(3, 1);
    return page;
}
