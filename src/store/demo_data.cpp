/*
 * Builds one fixed, generated dataset for a demo company: a company record, its departments, its
 * positions and 150 employees with names, identity numbers, pay, schedules and clock codes. A
 * seeded Dice drives every random choice, and the weighted place table, name lists and position
 * plans feed the choices it makes. Because the seed is fixed, every run produces the same data,
 * but only while every dice call happens in the same order. Any added, removed or reordered call
 * shifts every value drawn after it. build() runs generate() once and hands out the cached result.
 */
#include "store/demo_data.h"

#include "store/guatemalan_ids.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <random>

namespace DemoData {

namespace {

// std::mt19937's sequence is fixed by the standard; the distributions of <random> are not, so
// the few we need are written here.
class Dice {
public:
    // The seed alone fixes the whole sequence, so two Dice built with the same seed give identical
    // draws.
    explicit Dice(unsigned seed) : m_engine(seed) {}
    // Returns a value from 0 to n-1 by taking the engine output modulo n. The caller must pass n >
    // 0, because n == 0 would divide by zero.
    int below(int n) { return int(m_engine() % unsigned(n)); }
    // Both ends are included. For example, between(1, 3) calls below(3) and so yields 1, 2 or 3.
    int between(int low, int high) { return low + below(high - low + 1); }
    // Rolls 0 to 99 and compares it with percent, so chance(0) is never true and chance(100) is
    // always true.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty, since below(0) is undefined.
    template <typename T> const T &pick(const QList<T> &list) { return list.at(below(int(list.size()))); }
    // Each character is drawn separately from '0' to '9', so leading zeros can occur and the
    // result always has exactly count characters.
    QString digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s.append(QChar(QLatin1Char('0' + below(10))));
        return s;
    }

private:
    std::mt19937 m_engine;
};

// A place of birth. The department and municipality numbers become the last four digits of the
// generated DPI, and weight is the place's relative share of the draw.
struct Place {
    int department;
    int municipality;
    QString town;
    QString departmentName;
    // When this is non-empty, pickSurname favours Mayan surnames, and the value is copied into the
    // employee's languages.
    QString language;   // Mayan language commonly spoken there, if any
    // Relative weight. The weights in the table add up to 104, so Guatemala, at 30, is drawn about
    // 30 times in 104.
    int weight;
};

// Built once on first use as a function-local static. pickPlace walks the entries in this order,
// so reordering them changes which place each roll selects.
const QList<Place> &places()
{
    static const QList<Place> list{
        {1, 1, QStringLiteral("Guatemala"), QStringLiteral("Guatemala"), {}, 30},
        {1, 8, QStringLiteral("Mixco"), QStringLiteral("Guatemala"), {}, 12},
        {1, 15, QStringLiteral("Villa Nueva"), QStringLiteral("Guatemala"), {}, 10},
        {1, 6, QStringLiteral("Chinautla"), QStringLiteral("Guatemala"), {}, 3},
        {1, 10, QStringLiteral("San Juan Sacatepéquez"), QStringLiteral("Guatemala"), QStringLiteral("Kaqchikel"), 3},
        {1, 14, QStringLiteral("Amatitlán"), QStringLiteral("Guatemala"), {}, 3},
        {1, 16, QStringLiteral("Villa Canales"), QStringLiteral("Guatemala"), {}, 3},
        {3, 1, QStringLiteral("Antigua Guatemala"), QStringLiteral("Sacatepéquez"), {}, 3},
        {4, 1, QStringLiteral("Chimaltenango"), QStringLiteral("Chimaltenango"), QStringLiteral("Kaqchikel"), 4},
        {5, 1, QStringLiteral("Escuintla"), QStringLiteral("Escuintla"), {}, 4},
        {7, 1, QStringLiteral("Sololá"), QStringLiteral("Sololá"), QStringLiteral("Kaqchikel"), 2},
        {8, 1, QStringLiteral("Totonicapán"), QStringLiteral("Totonicapán"), QStringLiteral("K'iche'"), 3},
        {9, 1, QStringLiteral("Quetzaltenango"), QStringLiteral("Quetzaltenango"), QStringLiteral("K'iche'"), 4},
        {14, 1, QStringLiteral("Santa Cruz del Quiché"), QStringLiteral("Quiché"), QStringLiteral("K'iche'"), 3},
        {16, 1, QStringLiteral("Cobán"), QStringLiteral("Alta Verapaz"), QStringLiteral("Q'eqchi'"), 3},
        {13, 1, QStringLiteral("Huehuetenango"), QStringLiteral("Huehuetenango"), {}, 2},
        {12, 1, QStringLiteral("San Marcos"), QStringLiteral("San Marcos"), {}, 2},
        {22, 1, QStringLiteral("Jutiapa"), QStringLiteral("Jutiapa"), {}, 2},
        {20, 1, QStringLiteral("Chiquimula"), QStringLiteral("Chiquimula"), {}, 2},
        {18, 1, QStringLiteral("Puerto Barrios"), QStringLiteral("Izabal"), {}, 1},
        {17, 1, QStringLiteral("Flores"), QStringLiteral("Petén"), {}, 1},
        {6, 1, QStringLiteral("Cuilapa"), QStringLiteral("Santa Rosa"), {}, 2},
        {10, 1, QStringLiteral("Mazatenango"), QStringLiteral("Suchitepéquez"), {}, 1},
        {2, 1, QStringLiteral("Guastatoya"), QStringLiteral("El Progreso"), {}, 1},
    };
    return list;
}

// Does a weighted draw: it rolls below the total weight and then subtracts each weight in turn
// until the roll falls inside one. For example, a roll of 45 passes Guatemala (45-30=15) and Mixco
// (15-12=3), then lands on Villa Nueva because 3 < 10.
const Place &pickPlace(Dice &dice)
{
    int total = 0;
    for (const Place &p : places())
        total += p.weight;
    int n = dice.below(total);
    for (const Place &p : places()) {
        if (n < p.weight)
            return p;
        n -= p.weight;
    }
    // This line is reached only if the weights add up to zero or less. With the positive weights
    // above, the loop always returns first.
    return places().first();
}

// Given names for men. twoDifferent draws two distinct entries from this list, so it needs at
// least two different names.
const QList<QString> maleNames{
    QStringLiteral("José"), QStringLiteral("Juan"), QStringLiteral("Carlos"), QStringLiteral("Luis"),
    QStringLiteral("Jorge"), QStringLiteral("Mario"), QStringLiteral("Edgar"), QStringLiteral("Julio"),
    QStringLiteral("Óscar"), QStringLiteral("Kevin"), QStringLiteral("Estuardo"), QStringLiteral("Fernando"),
    QStringLiteral("Byron"), QStringLiteral("Erick"), QStringLiteral("Marvin"), QStringLiteral("Walter"),
    QStringLiteral("Hugo"), QStringLiteral("Rony"), QStringLiteral("Selvin"), QStringLiteral("Otto"),
    QStringLiteral("Sergio"), QStringLiteral("Alejandro"), QStringLiteral("Francisco"), QStringLiteral("Manuel"),
    QStringLiteral("Pedro"), QStringLiteral("Diego"), QStringLiteral("Andrés"), QStringLiteral("Roberto"),
    QStringLiteral("Alexander"), QStringLiteral("Gustavo"), QStringLiteral("Rodrigo"), QStringLiteral("Josué"),
    QStringLiteral("Eduardo"), QStringLiteral("Antonio"), QStringLiteral("Rafael"), QStringLiteral("Enrique"),
    QStringLiteral("Daniel"), QStringLiteral("David"), QStringLiteral("Brayan"), QStringLiteral("Wilson"),
    QStringLiteral("Elmer"), QStringLiteral("Gerson"), QStringLiteral("Javier"), QStringLiteral("Héctor"),
};

// Given names for women, drawn in pairs by twoDifferent just like the male list.
const QList<QString> femaleNames{
    QStringLiteral("María"), QStringLiteral("Ana"), QStringLiteral("Sofía"), QStringLiteral("Lucía"),
    QStringLiteral("Gabriela"), QStringLiteral("Andrea"), QStringLiteral("Karla"), QStringLiteral("Mónica"),
    QStringLiteral("Claudia"), QStringLiteral("Silvia"), QStringLiteral("Ingrid"), QStringLiteral("Heidy"),
    QStringLiteral("Mayra"), QStringLiteral("Sandra"), QStringLiteral("Marta"), QStringLiteral("Rosa"),
    QStringLiteral("Gloria"), QStringLiteral("Carmen"), QStringLiteral("Beatriz"), QStringLiteral("Alejandra"),
    QStringLiteral("Patricia"), QStringLiteral("Fernanda"), QStringLiteral("Lesly"), QStringLiteral("Evelyn"),
    QStringLiteral("Jennifer"), QStringLiteral("Brenda"), QStringLiteral("Wendy"), QStringLiteral("Paola"),
    QStringLiteral("Elena"), QStringLiteral("Isabel"), QStringLiteral("Julia"), QStringLiteral("Josefina"),
    QStringLiteral("Marisol"), QStringLiteral("Astrid"), QStringLiteral("Yesenia"), QStringLiteral("Verónica"),
    QStringLiteral("Lilian"), QStringLiteral("Dulce"),
};

// General surnames, drawn when pickSurname's Mayan-origin roll fails.
const QList<QString> surnames{
    QStringLiteral("López"), QStringLiteral("García"), QStringLiteral("Pérez"), QStringLiteral("Hernández"),
    QStringLiteral("González"), QStringLiteral("Rodríguez"), QStringLiteral("Morales"), QStringLiteral("Martínez"),
    QStringLiteral("Ramírez"), QStringLiteral("Castillo"), QStringLiteral("Méndez"), QStringLiteral("Juárez"),
    QStringLiteral("Cifuentes"), QStringLiteral("Estrada"), QStringLiteral("Orellana"), QStringLiteral("Barrios"),
    QStringLiteral("Aguilar"), QStringLiteral("Reyes"), QStringLiteral("Rivera"), QStringLiteral("Flores"),
    QStringLiteral("Chávez"), QStringLiteral("Ortiz"), QStringLiteral("Monterroso"), QStringLiteral("Samayoa"),
    QStringLiteral("Velásquez"), QStringLiteral("Fuentes"), QStringLiteral("Chinchilla"), QStringLiteral("Sandoval"),
    QStringLiteral("Girón"), QStringLiteral("Recinos"), QStringLiteral("Marroquín"), QStringLiteral("Gómez"),
};

// Surnames of Mayan origin, common in the highlands and in the capital.
const QList<QString> mayanSurnames{
    QStringLiteral("Ajú"), QStringLiteral("Xicará"), QStringLiteral("Cux"), QStringLiteral("Tzoc"),
    QStringLiteral("Coyoy"), QStringLiteral("Quiej"), QStringLiteral("Batz"), QStringLiteral("Sic"),
    QStringLiteral("Choc"), QStringLiteral("Pop"), QStringLiteral("Caal"), QStringLiteral("Tum"),
    QStringLiteral("Ixcot"), QStringLiteral("Sajché"), QStringLiteral("Tubac"), QStringLiteral("Chen"),
    QStringLiteral("Yat"), QStringLiteral("Cutzal"), QStringLiteral("Xitumul"), QStringLiteral("Cojtín"),
    QStringLiteral("Ajanel"), QStringLiteral("Boror"), QStringLiteral("Coy"), QStringLiteral("Tecún"),
};

// Neighbourhood suffixes used by the second and third address formats.
const QList<QString> colonies{
    QStringLiteral("Colonia El Milagro, Zona 6 de Mixco"),
    QStringLiteral("Colonia Primero de Julio, Zona 5 de Mixco"),
    QStringLiteral("Colonia Mártires del Pueblo, Zona 18"),
    QStringLiteral("Colonia La Florida, Zona 19"),
    QStringLiteral("Colonia Bethania, Zona 7"),
    QStringLiteral("Ciudad Real II, Zona 12 de Villa Nueva"),
    QStringLiteral("Colonia Venezuela, Zona 21"),
    QStringLiteral("Colonia Santa Fe, Zona 13"),
    QStringLiteral("Residenciales Valle del Sol, Villa Nueva"),
    QStringLiteral("Colonia El Limón, Zona 18"),
};

// What each position looks like: headcount, pay range, who fills it and how they work.
struct PositionPlan {
    // Copied into Data::positions together with orden, department and boss.
    QString name;
    int orden;
    // A Dept value, which is also the index into data.departments and the base of the clock-code
    // block.
    int department;
    // The index of another entry in positionPlans(), not a department. Employees get the name of
    // that position's first active holder as their boss.
    int boss;
    // The number of employees generated for this position. A headcount of exactly 1 marks a head
    // post, which gets an earlier hire year, an older age and is never picked as a leaver.
    int headcount;
    int minSalary;     // whole quetzales; the minimum wage itself when 0
    // When this equals minSalary, the pay is fixed and no dice roll is spent on it.
    int maxSalary;
    // The chance, in percent, that a generated employee in this post is male.
    int malePercent;
    QString profession;
    // Copied to the employee. A value of "Licenciatura" or "Maestría" also sets titles, and
    // "Maestría" replaces the languages.
    QString lastGrade;
    QString duties;
    // Teachers get period counts, a licence and a period-based schedule instead of the default
    // office hours.
    bool teacher = false;
};

// The order matches both data.departments and the department numbers in the plans. The value plus
// one times 100 is the start of the department's clock-code block.
enum Dept { GG, AF, RH, VEN, COM, BOD, TRA, CAP };

// Built once. Because boss and the employee's position refer to indexes here, inserting or moving
// an entry breaks both, as well as the hard-coded check on index 10 in generate().
const QList<PositionPlan> &positionPlans()
{
    // Indexes in this list are the position numbers used by `boss`.
    static const QList<PositionPlan> list{
        {QStringLiteral("Gerente General"), 0, GG, 0, 1, 28000, 28000, 100,
         QStringLiteral("Licenciado(a) en Administración de Empresas"), QStringLiteral("Maestría"),
         QStringLiteral("Dirigir la empresa y representarla ante terceros.")},
        {QStringLiteral("Recepcionista"), 18, GG, 0, 2, 0, 4500, 10,
         QStringLiteral("Secretaria(o) Oficinista"), QStringLiteral("Quinto bachillerato"),
         QStringLiteral("Atender el teléfono y a los visitantes, recibir correspondencia.")},
        {QStringLiteral("Gerente Administrativo Financiero"), 1, AF, 0, 1, 18000, 18000, 50,
         QStringLiteral("Licenciado(a) en Contaduría Pública y Auditoría"), QStringLiteral("Licenciatura"),
         QStringLiteral("Dirigir la contabilidad, la tesorería y la administración.")},
        {QStringLiteral("Contador General"), 3, AF, 2, 1, 11000, 11000, 50,
         QStringLiteral("Perito Contador"), QStringLiteral("Licenciatura"),
         QStringLiteral("Llevar la contabilidad general y preparar los estados financieros.")},
        {QStringLiteral("Auxiliar de Contabilidad"), 10, AF, 3, 4, 5000, 6500, 40,
         QStringLiteral("Perito Contador"), QStringLiteral("Sexto perito"),
         QStringLiteral("Registrar facturas, conciliar cuentas bancarias y archivar documentos.")},
        {QStringLiteral("Mensajero"), 19, AF, 2, 3, 0, 4300, 100,
         QStringLiteral("Bachiller en Ciencias y Letras"), QStringLiteral("Tercero básico"),
         QStringLiteral("Entregar documentos y hacer gestiones bancarias en motocicleta.")},
        {QStringLiteral("Jefe de Recursos Humanos"), 4, RH, 0, 1, 12000, 12000, 30,
         QStringLiteral("Licenciado(a) en Psicología Industrial"), QStringLiteral("Licenciatura"),
         QStringLiteral("Contratar personal, llevar planillas y relaciones laborales.")},
        {QStringLiteral("Asistente de Recursos Humanos"), 11, RH, 6, 2, 5500, 6500, 30,
         QStringLiteral("Perito Contador"), QStringLiteral("Sexto perito"),
         QStringLiteral("Llevar expedientes del personal y control de asistencia.")},
        {QStringLiteral("Gerente de Ventas"), 2, VEN, 0, 1, 16000, 16000, 60,
         QStringLiteral("Licenciado(a) en Mercadotecnia"), QStringLiteral("Licenciatura"),
         QStringLiteral("Dirigir la fuerza de ventas y atender a los clientes mayoristas.")},
        {QStringLiteral("Supervisor de Ventas"), 8, VEN, 8, 5, 8000, 9500, 70,
         QStringLiteral("Perito en Administración de Empresas"), QStringLiteral("Sexto perito"),
         QStringLiteral("Supervisar rutas de venta y metas de los vendedores.")},
        {QStringLiteral("Vendedor de Ruta"), 12, VEN, 9, 28, 4200, 5500, 75,
         QStringLiteral("Bachiller en Ciencias y Letras"), QStringLiteral("Quinto bachillerato"),
         QStringLiteral("Visitar tiendas de su ruta, tomar pedidos y cobrar.")},
        {QStringLiteral("Vendedor de Mostrador"), 13, VEN, 9, 9, 0, 4800, 40,
         QStringLiteral("Bachiller en Ciencias y Letras"), QStringLiteral("Quinto bachillerato"),
         QStringLiteral("Atender a los clientes de la sala de ventas y facturar.")},
        {QStringLiteral("Jefe de Compras"), 5, COM, 2, 1, 11000, 11000, 50,
         QStringLiteral("Licenciado(a) en Administración de Empresas"), QStringLiteral("Licenciatura"),
         QStringLiteral("Negociar con proveedores y planificar las compras.")},
        {QStringLiteral("Asistente de Compras"), 14, COM, 12, 3, 5000, 6000, 40,
         QStringLiteral("Perito en Administración de Empresas"), QStringLiteral("Sexto perito"),
         QStringLiteral("Emitir órdenes de compra y dar seguimiento a las entregas.")},
        {QStringLiteral("Jefe de Bodega"), 6, BOD, 0, 1, 9500, 9500, 100,
         QStringLiteral("Perito en Administración de Empresas"), QStringLiteral("Sexto perito"),
         QStringLiteral("Dirigir la bodega, los inventarios y los despachos.")},
        {QStringLiteral("Auxiliar de Bodega"), 15, BOD, 14, 30, 0, 4800, 85,
         QStringLiteral("Ninguna"), QStringLiteral("Tercero básico"),
         QStringLiteral("Recibir, ordenar y despachar mercadería.")},
        {QStringLiteral("Montacarguista"), 16, BOD, 14, 6, 4600, 5400, 100,
         QStringLiteral("Operador de montacargas"), QStringLiteral("Tercero básico"),
         QStringLiteral("Operar el montacargas en la carga y descarga de furgones.")},
        {QStringLiteral("Jefe de Transporte"), 7, TRA, 14, 1, 9000, 9000, 100,
         QStringLiteral("Perito en Administración de Empresas"), QStringLiteral("Sexto perito"),
         QStringLiteral("Programar las rutas de reparto y el mantenimiento de la flotilla.")},
        {QStringLiteral("Piloto Repartidor"), 9, TRA, 17, 24, 5000, 6500, 100,
         QStringLiteral("Piloto con licencia tipo A"), QStringLiteral("Sexto primaria"),
         QStringLiteral("Conducir el camión de reparto y entregar pedidos.")},
        {QStringLiteral("Ayudante de Piloto"), 17, TRA, 17, 21, 0, 4400, 100,
         QStringLiteral("Ninguna"), QStringLiteral("Sexto primaria"),
         QStringLiteral("Cargar y descargar la mercadería en las entregas.")},
        {QStringLiteral("Instructor de Capacitación"), 20, CAP, 6, 5, 6400, 7600, 50,
         QStringLiteral("Maestro(a) de Educación Primaria"), QStringLiteral("Profesorado"),
         QStringLiteral("Impartir los cursos de ventas y servicio al cliente, por periodos."), true},
    };
    return list;
}

// A place with a Mayan language gives a 55% chance of a Mayan-origin surname; any other place
// gives 18%. Each of the two surnames is rolled separately.
QString pickSurname(Dice &dice, const Place &place)
{
    const bool highland = !place.language.isEmpty();
    return dice.chance(highland ? 55 : 18) ? dice.pick(mayanSurnames) : dice.pick(surnames);
}

// Redraws the second name until it differs from the first. A list without two distinct entries
// would loop forever.
QString twoDifferent(Dice &dice, const QList<QString> &list)
{
    const QString first = dice.pick(list);
    QString second = dice.pick(list);
    while (second == first)
        second = dice.pick(list);
    return first + QLatin1Char(' ') + second;
}

QString phone(Dice &dice)
{
    // The leading digit of the number is one of these three.
    static const QList<QString> prefixes{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3")};
    // The result has eight digits, split four and four, for example "5123-4567".
    const QString d = dice.pick(prefixes) + dice.digits(7);
    return d.left(4) + QLatin1Char('-') + d.mid(4);
}

// One roll picks among three formats: an avenue in a city zone, a street in a colony, or a lot and
// block in a colony.
QString address(Dice &dice)
{
    switch (dice.below(3)) {
    case 0:
        // The third number is zero-padded to two digits, so 7 becomes "07".
        return QStringLiteral("%1a. Avenida %2-%3, Zona %4, Ciudad de Guatemala")
            .arg(dice.between(1, 14))
            .arg(dice.between(1, 40))
            .arg(dice.between(2, 85), 2, 10, QLatin1Char('0'))
            .arg(dice.pick(QList<int>{1, 3, 5, 6, 7, 11, 12, 17, 18, 21}));
    case 1:
        return QStringLiteral("%1 Calle %2-%3, %4")
            .arg(dice.between(1, 40))
            .arg(dice.between(1, 30))
            .arg(dice.between(2, 85), 2, 10, QLatin1Char('0'))
            .arg(dice.pick(colonies));
    default:
        // The block is a letter from A to L.
        return QStringLiteral("Lote %1, Manzana %2, %3")
            .arg(dice.between(1, 40))
            .arg(QChar(QLatin1Char('A' + dice.below(12))))
            .arg(dice.pick(colonies));
    }
}

// The single roll is drawn before the age test, so every call uses exactly one roll whatever the
// age. Under 25, the split is 85% single and 15% married. From 25 on, it is 30% single, 55%
// married, 10% divorced and 5% other.
QString maritalStatus(Dice &dice, int age)
{
    const int roll = dice.below(100);
    if (age < 25)
        return roll < 85 ? QStringLiteral("Soltero(a)") : QStringLiteral("Casado(a)");
    if (roll < 30)
        return QStringLiteral("Soltero(a)");
    if (roll < 85)
        return QStringLiteral("Casado(a)");
    if (roll < 95)
        return QStringLiteral("Divorciado(a)");
    return QStringLiteral("Otro(a)");
}

// Salaries end in whole quetzales (or fifty cents); the lowest posts pay exactly the minimum.
double salaryFor(Dice &dice, const PositionPlan &plan)
{
    // Fixed-pay posts return here without a roll, which keeps the dice sequence independent of the
    // range of other posts.
    if (plan.minSalary == plan.maxSalary)
        return plan.minSalary;
    // A minimum of 0 means the lowest-paid posts. They get the minimum wage 45% of the time, and
    // otherwise a value from 4050 up to the maximum in steps of 25. With a maximum of 4500, that
    // is (4500-4050)/25+1 = 19 values from 4050 to 4500.
    if (plan.minSalary == 0) {
        if (dice.chance(45))
            return minimumMonthlyWage;
        return 4050 + 25 * dice.below((plan.maxSalary - 4050) / 25 + 1);
    }
    // Steps of 50 from the minimum. For 5000 to 6500, (1500/50)+1 = 31 values, with 6500 included.
    return plan.minSalary + 50 * dice.below((plan.maxSalary - plan.minSalary) / 50 + 1);
}

} // namespace

// Every field that uses the dice is filled in a fixed order, so the output is identical on every
// run. The employee pass comes first, then the leavers, then the clock-code removal; folios are
// assigned last and use no dice.
static Data generate()
{
    // A fixed seed. Changing it, or any earlier draw, gives a different but equally valid dataset.
    Dice dice(20260213u);
    Data data;
    data.referenceDate = QDate(2026, 11, 30);

    data.company.razonSocial = QStringLiteral("Distribuidora La Ceiba, S.A.");
    data.company.nombrePatrono = QStringLiteral("Distribuidora La Ceiba, Sociedad Anónima");
    data.company.direccion = QStringLiteral("Calzada Roosevelt 22-43, Zona 11, Ciudad de Guatemala");
    data.company.direccionPatrono = data.company.direccion;
    data.company.telefonos = QStringLiteral("2470-1180, 2470-1181");
    data.company.apPostal = 1127;
    data.company.numeroPatronal = 145872;
    // The company NIT is formatted by the same routine as the employees' NITs.
    data.company.nit = GuatemalanIds::formatNit(QStringLiteral("5483921"));
    data.company.salaryBookStart = QDate(2026, 1, 1);

    // The order of these entries must follow the Dept enum, because plans and employees store the
    // index.
    data.departments = {
        {QStringLiteral("Gerencia General"), QStringLiteral("GG"), 0, QDate(2026, 12, 21), 15},
        {QStringLiteral("Administración y Finanzas"), QStringLiteral("AF"), 1, QDate(2026, 12, 21), 15},
        {QStringLiteral("Recursos Humanos"), QStringLiteral("RH"), 2, QDate(2026, 12, 21), 15},
        {QStringLiteral("Ventas"), QStringLiteral("VEN"), 3, QDate(2026, 1, 5), 15},
        {QStringLiteral("Compras"), QStringLiteral("COM"), 6, QDate(2026, 12, 21), 15},
        {QStringLiteral("Bodega y Despachos"), QStringLiteral("BOD"), 4, QDate(2026, 1, 5), 15},
        {QStringLiteral("Transporte y Reparto"), QStringLiteral("TRA"), 5, QDate(2026, 1, 5), 15},
        {QStringLiteral("Centro de Capacitación"), QStringLiteral("CAP"), 7, QDate(2026, 10, 26), 15},
    };

    // Positions are appended in plan order, so a position's index in data.positions equals its
    // index in plans.
    const QList<PositionPlan> &plans = positionPlans();
    for (const PositionPlan &plan : plans)
        data.positions.append({plan.name, plan.orden, plan.department, plan.boss});

    // These sets keep names, DPIs, NITs and IGSS numbers unique within the dataset by redrawing on
    // any clash.
    QSet<QString> usedNames, usedDpi, usedNit, usedIgss;
    QHash<int, int> nextClockCode;   // department -> next code in its block of a hundred
    int index = 0;
    // index runs across all positions, so codRef numbers are consecutive, from DLC-0001 to
    // DLC-0150 for the 150 planned employees.
    for (int p = 0; p < plans.size(); ++p) {
        const PositionPlan &plan = plans[p];
        for (int n = 0; n < plan.headcount; ++n, ++index) {
            Employee e;
            e.codRef = QStringLiteral("DLC-%1").arg(index + 1, 4, 10, QLatin1Char('0'));
            e.department = plan.department;
            e.position = p;
            e.bossPosition = plan.boss;
            // Gender is drawn before the place and names, because the name list depends on it.
            e.gender = dice.chance(plan.malePercent) ? QStringLiteral("M") : QStringLiteral("F");
            const Place &place = pickPlace(dice);
            // The given names and both surnames are redrawn together until the full name has not
            // been used yet. The place stays fixed across the retries.
            do {
                e.givenNames = twoDifferent(dice, e.gender == QLatin1String("M") ? maleNames : femaleNames);
                e.surnames = pickSurname(dice, place) + QLatin1Char(' ') + pickSurname(dice, place);
            } while (usedNames.contains(e.naturalName()));
            usedNames.insert(e.naturalName());
            // The grammatical form of the nationality follows the gender.
            e.nationality = e.gender == QLatin1String("M") ? QStringLiteral("Guatemalteco") : QStringLiteral("Guatemalteca");
            e.birthPlace = place.town + QStringLiteral(", ") + place.departmentName;
            e.dpiIssuedAt = e.birthPlace;
            e.languages = place.language;

            // Senior posts go to older people hired long ago; most others are recent.
            const bool head = plan.headcount == 1;
            // Head posts are hired between 2009 and 2019, and others between 2012 and 2026.
            const int hireYear = head ? dice.between(2009, 2019) : dice.between(2012, 2026);
            // Hires in the reference year stop at October, so they never fall after the reference
            // date.
            const int lastMonth = hireYear == 2026 ? 10 : 12;
            // Days go up to 28 only, so every month and year gives a valid date.
            e.hireDate = QDate(hireYear, dice.between(1, lastMonth), dice.between(1, 28));
            const int ageAtHire = head ? dice.between(30, 45) : dice.between(18, 38);
            e.birthDate = QDate(hireYear - ageAtHire, dice.between(1, 12), dice.between(1, 28));
            // The age is a difference of years only, ignoring months and days.
            const int age = data.referenceDate.year() - e.birthDate.year();
            e.maritalStatus = maritalStatus(dice, age);

            // Builds a 13-digit CUI: a leading digit from 1 to 3 plus seven digits, then the check
            // digit, then the two-digit department and two-digit municipality of birth. For
            // example, Mixco gives the suffix "0108".
            QString serial;
            QString dpi;
            do {
                serial = QString::number(dice.between(1, 3)) + dice.digits(7);
                const int check = GuatemalanIds::cuiCheckDigit(serial);
                // A negative check digit rejects the serial. continue jumps to the loop test,
                // where the empty or already used dpi forces another draw.
                if (check < 0)
                    continue;
                dpi = serial + QString::number(check)
                      + QStringLiteral("%1%2").arg(place.department, 2, 10, QLatin1Char('0'))
                            .arg(place.municipality, 2, 10, QLatin1Char('0'));
            } while (dpi.isEmpty() || usedDpi.contains(dpi));
            usedDpi.insert(dpi);
            e.dpi = GuatemalanIds::formatCui(dpi);

            QString nit;
            // The NIT is a digit from 1 to 9 followed by six digits (70%) or seven digits, and
            // uniqueness is checked on the formatted string.
            do
                nit = GuatemalanIds::formatNit(QString::number(dice.between(1, 9)) + dice.digits(dice.chance(70) ? 6 : 7));
            while (usedNit.contains(nit));
            usedNit.insert(nit);
            e.nit = nit;

            // The affiliation takes a few weeks after hiring.
            if (e.hireDate >= QDate(2026, 9, 15)) {
                e.igss = QStringLiteral("EN TRÁMITE");
            } else {
                QString igss;
                // Ten digits beginning with 1 or 2, redrawn until unused.
                do
                    igss = QString::number(dice.between(1, 2)) + dice.digits(9);
                while (usedIgss.contains(igss));
                usedIgss.insert(igss);
                e.igss = igss;
            }

            e.profession = plan.profession;
            e.lastGrade = plan.lastGrade;
            if (plan.lastGrade == QLatin1String("Licenciatura") || plan.lastGrade == QLatin1String("Maestría"))
                e.titles = plan.profession;
            // A master's degree replaces any Mayan language copied from the place of birth.
            if (plan.lastGrade == QLatin1String("Maestría"))
                e.languages = QStringLiteral("Inglés");
            e.duties = plan.duties;
            e.address = address(dice);
            e.phone = phone(dice);
            e.salary = salaryFor(dice, plan);
            // Because the teacher schedule is set here, the default schedule below, which only
            // fills an empty value, is skipped for teachers.
            if (plan.teacher) {
                e.perBase = 40;
                e.perTrab = dice.chance(60) ? 40 : 32;
                e.teacherLicence = dice.chance(25) ? QStringLiteral("EN TRÁMITE")
                                                   : QStringLiteral("CD-%1").arg(dice.digits(6));
                e.schedule = QStringLiteral("Lunes a viernes, periodos de 45 minutos entre 08:00 y 17:00 horas");
            }
            // Index 10 is "Vendedor de Ruta" in positionPlans(), so about 30% of route salespeople
            // get this bonus.
            if (p == 10 && dice.chance(30))
                e.otherBonus = 300;   // route sales commission advance
            if (dice.chance(4))
                e.legalDeductions = 500;   // court-ordered alimony
            if (dice.chance(20))
                e.savings = 100 * dice.between(1, 3);
            // About 94% of employees get a bank account in the form 3-6-1 digits.
            if (!dice.chance(6)) {
                e.bankAccount = QStringLiteral("%1-%2-%3").arg(dice.digits(3), dice.digits(6), dice.digits(1));
            }
            // Only employees with more than a year of service by the reference date get a card
            // number.
            if (e.hireDate.daysTo(data.referenceDate) > 365)
                e.irtraCard = dice.digits(7);

            // Warehouse and transport staff are marked with clock 1 and work 07:00 to 16:45.
            // Everyone else works 08:00 to 17:00.
            const bool warehouse = plan.department == BOD || plan.department == TRA;
            e.clock = warehouse ? 1 : 0;
            e.entryTime = warehouse ? QTime(7, 0) : QTime(8, 0);
            e.exitTime = warehouse ? QTime(16, 45) : QTime(17, 0);
            if (e.schedule.isEmpty())
                e.schedule = QStringLiteral("Lunes a viernes de %1 a %2 horas")
                                 .arg(e.entryTime.toString(QStringLiteral("HH:mm")),
                                      e.exitTime.toString(QStringLiteral("HH:mm")));
            e.workday = QStringLiteral("Diurna");

            // Managers do not punch; everybody else has a code in their department's block.
            const bool manager = plan.name.startsWith(QLatin1String("Gerente"));
            if (!manager) {
                // The counter starts at 0 per department, and 8% of the time it skips a number,
                // leaving gaps. For example, the first Bodega code is (5+1)*100 + 1 or 2, giving
                // 601 or 602.
                int &next = nextClockCode[plan.department];
                next += 1 + (dice.chance(8) ? 1 : 0);
                e.clockCode = (plan.department + 1) * 100 + next;
            }
            data.employees.append(e);
        }
    }

    // Some people have left: never a head of area, never someone hired this year.
    for (Employee &e : data.employees) {
        // Heads and anyone hired in 2025 or later are excluded. For the rest, 8% are marked as
        // having left.
        if (plans[e.position].headcount > 1 && e.hireDate.year() < 2025 && dice.chance(8)) {
            e.working = false;
            // span is the number of days from hire to the end-of-October limit, minus 180. Hires
            // before 2025 keep it positive, so below() gets a valid bound. The end date falls at
            // least 180 days after hire and before that limit.
            const qint64 span = e.hireDate.daysTo(QDate(2026, 10, 31)) - 180;
            e.endDate = e.hireDate.addDays(180 + dice.below(int(span)));
        }
    }
    // One recent hire is still waiting for a clock code.
    for (auto it = data.employees.rbegin(); it != data.employees.rend(); ++it) {
        if (it->working && it->clockCode != 0 && it->hireDate >= QDate(2026, 9, 15)) {
            it->clockCode = 0;
            break;
        }
    }

    // Boss names and the salary-book folios (active employees in hiring order).
    QHash<int, QString> holder;
    // The first active employee found in list order becomes the holder of each position.
    for (const Employee &e : data.employees)
        if (e.working && !holder.contains(e.position))
            holder.insert(e.position, e.naturalName());
    // These pointers into data.employees stay valid because no employee is added after this point.
    // Taking them before the loops above finished appending would risk their becoming invalid.
    QList<Employee *> active;
    for (Employee &e : data.employees) {
        // QHash::value returns an empty string when the boss position has no active holder.
        e.bossName = holder.value(e.bossPosition);
        if (e.working)
            active.append(&e);
    }
    // The sort is stable, so employees hired on the same day keep list order. Folios run from 1 in
    // order of hire date.
    std::stable_sort(active.begin(), active.end(),
                     [](const Employee *a, const Employee *b) { return a->hireDate < b->hireDate; });
    for (int i = 0; i < active.size(); ++i)
        active[i]->folio = i + 1;
    return data;
}

// The local static is initialized once, on first call, and C++ makes that initialization
// thread-safe. Every caller then shares the same unchanging data.
const Data &build()
{
    static const Data data = generate();
    return data;
}

}
