#include "store/schema_upgrades.h"

namespace SchemaUpgrades {

// Labels are kept exactly as older releases showed them, trailing blanks included.
const QList<SchemaUpgrade> &legacyScripts()
{
    static const QList<SchemaUpgrade> list = {
        {1, QStringLiteral("Indices tabla de registro de ingresos"), QStringLiteral(R"sql(
CREATE INDEX FK_regingresos_pers ON regingresos (CodEmp);
CREATE INDEX I_regingresos_codemp ON regingresos (CodEmp);
CREATE INDEX I_regingresos_fecha ON regingresos (Fecha);
CREATE INDEX I_regingresos_hora ON regingresos (Hora);
CREATE INDEX I_regingresos_maquina ON regingresos (Maquina);
CREATE INDEX I_regingresos_evento ON regingresos (Evento);
CREATE INDEX I_regingresos_aniomesdia ON regingresos (Anio, Mes, Dia);
)sql")},
        {2, QStringLiteral("Indices tabla de permisos"), QStringLiteral(R"sql(
CREATE INDEX I_permisos_fecha ON permisos (Fecha);
CREATE INDEX I_permisos_hora ON permisos (Hora);
CREATE INDEX I_permisos_id ON permisos (id);
CREATE INDEX I_permisos_categoria ON permisos (Categoria);
CREATE INDEX I_permisos_tipo ON permisos (Tipo);
)sql")},
        {3, QStringLiteral("Indices emp"), QStringLiteral(R"sql(
ALTER TABLE emp ADD PRIMARY KEY (codemp);
CREATE INDEX I_emp_contrasenia ON emp (Contrasenia);
CREATE INDEX I_emp_programador ON emp (Programador);
CREATE INDEX I_emp_activo ON emp (activo);
)sql")},
        {4, QStringLiteral("Indices pers "), QStringLiteral(R"sql(
CREATE INDEX I_pers_puestojefe ON pers (PUESTOJEFE);
CREATE INDEX I_pers_apellidos ON pers (apellido);
)sql")},
        {5, QStringLiteral("Indices regingresos "), QStringLiteral(R"sql(
CREATE INDEX I_regingresos_feingreso ON regingresos (FeIngreso);
CREATE INDEX I_regingresos_anio ON regingresos (Anio);
CREATE INDEX I_regingresos_mes ON regingresos (Mes);
CREATE INDEX I_regingresos_dia ON regingresos (Dia);
CREATE INDEX I_regingresos_hmin ON regingresos (hmin);
DROP TRIGGER IF EXISTS regingresos_bu;
DROP TRIGGER IF EXISTS regingresos_bu;
CREATE TRIGGER regingresos_bu BEFORE UPDATE ON regingresos FOR EACH ROW
BEGIN
  SET NEW.anio = YEAR(NEW.feingreso);
  SET NEW.mes = MONTH(NEW.feingreso);
  SET NEW.dia = DAY(NEW.feingreso);
END;
DROP TRIGGER IF EXISTS regingresos_bi;
CREATE TRIGGER regingresos_bi BEFORE INSERT ON regingresos FOR EACH ROW
BEGIN
  SET NEW.anio = YEAR(NEW.feingreso);
  SET NEW.mes = MONTH(NEW.feingreso);
  SET NEW.dia = DAY(NEW.feingreso);
END;
CREATE INDEX I_permisos_anio ON permisos (Anio);
CREATE INDEX I_permisos_mes ON permisos (Mes);
CREATE INDEX I_permisos_dia ON permisos (Dia);
CREATE INDEX I_deptos_departamento ON deptos (Departamento);
)sql")},
        {6, QStringLiteral("Campos varias tablas "), QStringLiteral(R"sql(
ALTER TABLE emp MODIFY codemp varchar(25) NOT NULL;
ALTER TABLE emp MODIFY Contrasenia varchar(50);
ALTER TABLE pla MODIFY hechopor varchar(25);
ALTER TABLE pla MODIFY aprobado varchar(25);
ALTER TABLE pla MODIFY verifContabilidad varchar(25);
ALTER TABLE pla MODIFY verifGerencia varchar(25);
ALTER TABLE pla MODIFY verifAuditoria varchar(25);
)sql")},
        {10, QStringLiteral("Tabla Dias, Campos Varios "), QStringLiteral(R"sql(
CREATE TABLE dias (
  coddia Integer NOT NULL,
  PRIMARY KEY (coddia)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;
INSERT INTO dias (coddia) VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13),
  (14), (15), (16), (17), (18), (19), (20), (21), (22), (23), (24), (25), (26), (27), (28), (29),
  (30), (31);
ALTER TABLE regingresos ADD COLUMN tarde int DEFAULT 0;
ALTER TABLE regingresos ADD COLUMN minutos_atrasados int DEFAULT 0;
ALTER TABLE emp ADD PRIMARY KEY (codemp);
)sql")},
        {12, QStringLiteral("DetPla indices, Ledrix config "), QStringLiteral(R"sql(
ALTER TABLE detpla ADD COLUMN bono14_incluir varchar(2) DEFAULT 'SI';
ALTER TABLE detpla ADD COLUMN actualizar int DEFAULT 0;
CREATE INDEX I_detpla_bono14_incluir ON detpla (bono14_incluir);
CREATE TABLE ledrix_config (
  codconfig int(11) NOT NULL AUTO_INCREMENT,
  ledrix_servidor varchar(25) DEFAULT NULL,
  ledrix_puerto int(11) DEFAULT NULL,
  ledrix_usuario varchar(50) DEFAULT NULL,
  ledrix_password varchar(50) DEFAULT NULL,
  ledrix_codsucursal int(11) DEFAULT NULL,
  ledrix_database varchar(50) DEFAULT NULL,
  PRIMARY KEY (codconfig)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;
)sql")},
        {13, QStringLiteral("Pers hora entrada/salida "), QStringLiteral(R"sql(
ALTER TABLE pers ADD COLUMN hora_entrada time;
ALTER TABLE pers ADD COLUMN hora_salida time;
)sql")},
        {14, QStringLiteral("detpla bi "), QStringLiteral(R"sql(
DROP TRIGGER IF EXISTS detpla_bi;
CREATE TRIGGER detpla_bi BEFORE INSERT ON detpla FOR EACH ROW
BEGIN
  DECLARE vcategoria varchar(25);
  -- A subquery rather than SELECT ... INTO: a line of a missing header gets "NO", not a warning.
  SET vcategoria = (SELECT CODCATEGORIA FROM pla WHERE IDPLA = NEW.plaid LIMIT 1);
  IF vcategoria = 'SALARIOS' THEN
    SET NEW.bono14_incluir = 'SI';
  ELSE
    SET NEW.bono14_incluir = 'NO';
  END IF;
END;
)sql")},
        {15, QStringLiteral("Integracion Ledrix "), QStringLiteral(R"sql(
ALTER TABLE configuraciones ADD COLUMN ledrix_server varchar(50);
ALTER TABLE configuraciones ADD COLUMN ledrix_database varchar(50);
ALTER TABLE configuraciones ADD COLUMN ledrix_port int DEFAULT 3306;
ALTER TABLE configuraciones ADD COLUMN ledrix_user varchar(50);
ALTER TABLE configuraciones ADD COLUMN ledrix_ledrix_password varchar(50);
)sql")},
        {16, QStringLiteral("Emp codunico "), QStringLiteral(R"sql(
ALTER TABLE emp ADD COLUMN codunico int;
CREATE INDEX I_emp_codunico ON emp (codunico);
ALTER TABLE emp MODIFY codunico int NOT NULL AUTO_INCREMENT;
)sql")},
    };
    return list;
}

const SchemaUpgrade &historicState()
{
    static const SchemaUpgrade upgrade{17, QStringLiteral("Estado Historico/Edicion "),
                                       QStringLiteral("ALTER TABLE emp ADD COLUMN op19 int DEFAULT 0;")};
    return upgrade;
}

const QList<SchemaUpgrade> &ownScripts()
{
    static const QList<SchemaUpgrade> list = {
        // Passwords are stored as salted PBKDF2 hashes, longer than the old 50 characters.
        {18, QStringLiteral("Emp contrasenia cifrada "), QStringLiteral(R"sql(
ALTER TABLE emp MODIFY Contrasenia varchar(255);
)sql")},
    };
    return list;
}

} // namespace SchemaUpgrades
