/*
 * Holds the SQL of each numbered schema upgrade of a company database in three fixed groups: the
 * older releases' scripts, the single statement of upgrade 17, and the program's own scripts from
 * 18 on. Each group is a function-local static, built on the first call and returned by reference,
 * so all callers share one copy for the program's life. Most scripts add indexes, columns or
 * triggers. Upgrades 20 and 21 install server-side triggers that refuse changes to the figures of
 * a closed payroll.
 */
#include "store/schema_upgrades.h"

namespace SchemaUpgrades {

// Labels are kept exactly as older releases showed them, trailing blanks included.
const QList<SchemaUpgrade> &legacyScripts()
{
    // Numbers 7-9 and 11 are absent, so callers must go by each entry's number, not its position.
    // Scripts drop a trigger before creating it because CREATE TRIGGER fails when the name is
    // already taken. Upgrade 5's triggers set anio, mes and dia from feingreso on each insert and
    // update. For example, a row whose feingreso falls in March gets mes 3 whatever the client
    // sent. Upgrade 16 indexes codunico before making it AUTO_INCREMENT, because MariaDB accepts
    // that attribute only on an indexed column.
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
    // The list is a function-local static, so it is initialised once, even with concurrent first
    // calls, and the reference stays valid until the program ends.
    return list;
}

// Built like the two lists, as a function-local static returned by reference, but it holds one
// upgrade instead of a list.
const SchemaUpgrade &historicState()
{
    // DEFAULT 0 gives every existing emp row op19 = 0, and so does any later insert that does not
    // name the column.
    static const SchemaUpgrade upgrade{17, QStringLiteral("Estado Historico/Edicion "),
                                       QStringLiteral("ALTER TABLE emp ADD COLUMN op19 int DEFAULT 0;")};
    return upgrade;
}

// Upgrade 18 only widens Contrasenia to 255 characters; stored values are kept. Upgrade 19 keys
// bloqueos on nombre, so each lock name has at most one row. Upgrade 21 drops detpla_historica_bu
// before recreating it, because upgrade 20 made that name. The new body keeps the same column list
// and lacks only the @pagora_recalculo test, so that variable no longer affects the check.
// reaperturas uses IF NOT EXISTS, so a table already there is kept and the script goes on; momento
// defaults to the insert time.
const QList<SchemaUpgrade> &ownScripts()
{
    // Upgrade 20's triggers compare values with <=>, so NULL to NULL counts as unchanged and NULL
    // to 0 as a change. Only the listed columns are guarded: on a payroll with Operado = 1,
    // changing a line's iBase from 100 to 120 is refused with SQLSTATE 45000, while changing its
    // bono14_incluir passes. pla_historica_bu never compares Operado, so an update that only sets
    // it to 0 passes, and later updates then see OLD.Operado = 0. For inserts and deletes, a PLAID
    // matching no pla row yields NULL, which is not equal to 1, so the change passes.
    static const QList<SchemaUpgrade> list = {
        // Passwords are stored as salted PBKDF2 hashes, longer than the old 50 characters.
        {18, QStringLiteral("Emp contrasenia cifrada "), QStringLiteral(R"sql(
ALTER TABLE emp MODIFY Contrasenia varchar(255);
)sql")},
        // Who holds a payroll's work lock (the lock itself is the server's): the refused user
        // is told who is working.
        {19, QStringLiteral("Bloqueos de trabajo "), QStringLiteral(R"sql(
CREATE TABLE bloqueos (
  nombre varchar(100) NOT NULL,
  usuario varchar(25),
  conexion bigint unsigned,
  desde datetime,
  PRIMARY KEY (nombre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
)sql")},
        // A closed payroll is guarded by the server itself, whatever client writes: its lines
        // and its header keep their figures until it is reopened. Reopening (Operado alone) stays
        // possible; a line's Bono 14 mark and salary-book number may change, as the program
        // changes them on closed payrolls. (Upgrade 21 removes the session mark this one let the
        // yearly recomputation use.)
        {20, QStringLiteral("Planillas historicas protegidas "), QStringLiteral(R"sql(
DROP TRIGGER IF EXISTS detpla_historica_bi;
CREATE TRIGGER detpla_historica_bi BEFORE INSERT ON detpla FOR EACH ROW
BEGIN
  IF (SELECT Operado FROM pla WHERE IDPLA = NEW.PLAID) = 1 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PLANILLA HISTÓRICA, Imposible modificar, eliminar ...';
  END IF;
END;
DROP TRIGGER IF EXISTS detpla_historica_bu;
CREATE TRIGGER detpla_historica_bu BEFORE UPDATE ON detpla FOR EACH ROW
BEGIN
  IF COALESCE(@pagora_recalculo, 0) <> 1
     AND (COALESCE((SELECT Operado FROM pla WHERE IDPLA = OLD.PLAID), 0) = 1
          OR COALESCE((SELECT Operado FROM pla WHERE IDPLA = NEW.PLAID), 0) = 1)
     AND (
      NOT (OLD.DETPLAID <=> NEW.DETPLAID) OR NOT (OLD.PLAID <=> NEW.PLAID) OR NOT (OLD.PERSONAL <=> NEW.PERSONAL) OR
      NOT (OLD.iBase <=> NEW.iBase) OR NOT (OLD.PerBase <=> NEW.PerBase) OR NOT (OLD.PerTrab <=> NEW.PerTrab) OR
      NOT (OLD.FactorBase <=> NEW.FactorBase) OR NOT (OLD.FactorTrabajo <=> NEW.FactorTrabajo) OR NOT (OLD.HorasExtras <=> NEW.HorasExtras) OR
      NOT (OLD.iVacaciones <=> NEW.iVacaciones) OR NOT (OLD.iAguinaldo <=> NEW.iAguinaldo) OR NOT (OLD.iBonifi <=> NEW.iBonifi) OR
      NOT (OLD.iOtrosIng <=> NEW.iOtrosIng) OR NOT (OLD.iBono14 <=> NEW.iBono14) OR NOT (OLD.iOtBonifi <=> NEW.iOtBonifi) OR
      NOT (OLD.eAnticipos <=> NEW.eAnticipos) OR NOT (OLD.ePrestamos <=> NEW.ePrestamos) OR NOT (OLD.eDescLey <=> NEW.eDescLey) OR
      NOT (OLD.eDescCol <=> NEW.eDescCol) OR NOT (OLD.eDescCamp <=> NEW.eDescCamp) OR NOT (OLD.Caja_Ahorro <=> NEW.Caja_Ahorro) OR
      NOT (OLD.Nota <=> NEW.Nota) OR NOT (OLD.oOrdi <=> NEW.oOrdi) OR NOT (OLD.oExtra <=> NEW.oExtra) OR
      NOT (OLD.oBruto <=> NEW.oBruto) OR NOT (OLD.oLab <=> NEW.oLab) OR NOT (OLD.Igss <=> NEW.Igss) OR
      NOT (OLD.Irtra <=> NEW.Irtra) OR NOT (OLD.Intecap <=> NEW.Intecap) OR NOT (OLD.oPat <=> NEW.oPat) OR
      NOT (OLD.Devengado <=> NEW.Devengado) OR NOT (OLD.Deducido <=> NEW.Deducido) OR NOT (OLD.onet <=> NEW.onet) OR
      NOT (OLD.aLab <=> NEW.aLab) OR NOT (OLD.aPat <=> NEW.aPat) OR NOT (OLD.aIrtra <=> NEW.aIrtra) OR
      NOT (OLD.aIntecap <=> NEW.aIntecap) OR NOT (OLD.CalculoManual <=> NEW.CalculoManual) OR NOT (OLD.pIgss <=> NEW.pIgss) OR
      NOT (OLD.pIrtra <=> NEW.pIrtra) OR NOT (OLD.pIntecap <=> NEW.pIntecap) OR NOT (OLD.Altas <=> NEW.Altas) OR
      NOT (OLD.FechaAltas <=> NEW.FechaAltas) OR NOT (OLD.Transferencia <=> NEW.Transferencia)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PLANILLA HISTÓRICA, Imposible modificar, eliminar ...';
  END IF;
END;
DROP TRIGGER IF EXISTS detpla_historica_bd;
CREATE TRIGGER detpla_historica_bd BEFORE DELETE ON detpla FOR EACH ROW
BEGIN
  IF (SELECT Operado FROM pla WHERE IDPLA = OLD.PLAID) = 1 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PLANILLA HISTÓRICA, Imposible modificar, eliminar ...';
  END IF;
END;
DROP TRIGGER IF EXISTS pla_historica_bu;
CREATE TRIGGER pla_historica_bu BEFORE UPDATE ON pla FOR EACH ROW
BEGIN
  IF OLD.Operado = 1 AND (
      NOT (OLD.IDPLA <=> NEW.IDPLA) OR NOT (OLD.FECHA <=> NEW.FECHA) OR NOT (OLD.Anio <=> NEW.Anio) OR
      NOT (OLD.Mes <=> NEW.Mes) OR NOT (OLD.Nota <=> NEW.Nota) OR NOT (OLD.PorLabIGSS <=> NEW.PorLabIGSS) OR
      NOT (OLD.PorPatIGSS <=> NEW.PorPatIGSS) OR NOT (OLD.pIgss <=> NEW.pIgss) OR NOT (OLD.pIrtra <=> NEW.pIrtra) OR
      NOT (OLD.pIntecap <=> NEW.pIntecap) OR NOT (OLD.ChOrd <=> NEW.ChOrd) OR NOT (OLD.ChExtra <=> NEW.ChExtra) OR
      NOT (OLD.ChVaca <=> NEW.ChVaca) OR NOT (OLD.ChAgui <=> NEW.ChAgui) OR NOT (OLD.ChBoni <=> NEW.ChBoni) OR
      NOT (OLD.ChOtros <=> NEW.ChOtros) OR NOT (OLD.ChBono14 <=> NEW.ChBono14) OR NOT (OLD.DiasBase <=> NEW.DiasBase) OR
      NOT (OLD.HorasBase <=> NEW.HorasBase) OR NOT (OLD.ExtrasBase <=> NEW.ExtrasBase) OR NOT (OLD.Boni <=> NEW.Boni) OR
      NOT (OLD.PlanillaBono <=> NEW.PlanillaBono) OR NOT (OLD.PlanillaAguinaldo <=> NEW.PlanillaAguinaldo) OR NOT (OLD.Titulo_Planilla <=> NEW.Titulo_Planilla) OR
      NOT (OLD.CODCATEGORIA <=> NEW.CODCATEGORIA) OR NOT (OLD.bono_fecha_inicial <=> NEW.bono_fecha_inicial) OR NOT (OLD.bono_fecha_final <=> NEW.bono_fecha_final) OR
      NOT (OLD.ag_ordinario <=> NEW.ag_ordinario) OR NOT (OLD.ag_extra <=> NEW.ag_extra) OR NOT (OLD.ag_otras_boni <=> NEW.ag_otras_boni) OR
      NOT (OLD.ag_boni <=> NEW.ag_boni) OR NOT (OLD.ag_ot_ing <=> NEW.ag_ot_ing) OR NOT (OLD.transferencia <=> NEW.transferencia) OR
      NOT (OLD.hechopor <=> NEW.hechopor) OR NOT (OLD.aprobado <=> NEW.aprobado) OR NOT (OLD.verifContabilidad <=> NEW.verifContabilidad) OR
      NOT (OLD.verifGerencia <=> NEW.verifGerencia) OR NOT (OLD.verifAuditoria <=> NEW.verifAuditoria)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PLANILLA HISTÓRICA, Imposible modificar, eliminar ...';
  END IF;
END;
DROP TRIGGER IF EXISTS pla_historica_bd;
CREATE TRIGGER pla_historica_bd BEFORE DELETE ON pla FOR EACH ROW
BEGIN
  IF OLD.Operado = 1 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PLANILLA HISTÓRICA, Imposible modificar, eliminar ...';
  END IF;
END;
)sql")},
        // The yearly recomputation no longer lifts the guard with a session variable any client
        // could set: it reopens each closed payroll, saves its lines and closes it again, in one
        // transaction, and records both steps here.
        {21, QStringLiteral("Planillas historicas sin atajo "), QStringLiteral(R"sql(
DROP TRIGGER IF EXISTS detpla_historica_bu;
CREATE TRIGGER detpla_historica_bu BEFORE UPDATE ON detpla FOR EACH ROW
BEGIN
  IF (COALESCE((SELECT Operado FROM pla WHERE IDPLA = OLD.PLAID), 0) = 1
          OR COALESCE((SELECT Operado FROM pla WHERE IDPLA = NEW.PLAID), 0) = 1)
     AND (
      NOT (OLD.DETPLAID <=> NEW.DETPLAID) OR NOT (OLD.PLAID <=> NEW.PLAID) OR NOT (OLD.PERSONAL <=> NEW.PERSONAL) OR
      NOT (OLD.iBase <=> NEW.iBase) OR NOT (OLD.PerBase <=> NEW.PerBase) OR NOT (OLD.PerTrab <=> NEW.PerTrab) OR
      NOT (OLD.FactorBase <=> NEW.FactorBase) OR NOT (OLD.FactorTrabajo <=> NEW.FactorTrabajo) OR NOT (OLD.HorasExtras <=> NEW.HorasExtras) OR
      NOT (OLD.iVacaciones <=> NEW.iVacaciones) OR NOT (OLD.iAguinaldo <=> NEW.iAguinaldo) OR NOT (OLD.iBonifi <=> NEW.iBonifi) OR
      NOT (OLD.iOtrosIng <=> NEW.iOtrosIng) OR NOT (OLD.iBono14 <=> NEW.iBono14) OR NOT (OLD.iOtBonifi <=> NEW.iOtBonifi) OR
      NOT (OLD.eAnticipos <=> NEW.eAnticipos) OR NOT (OLD.ePrestamos <=> NEW.ePrestamos) OR NOT (OLD.eDescLey <=> NEW.eDescLey) OR
      NOT (OLD.eDescCol <=> NEW.eDescCol) OR NOT (OLD.eDescCamp <=> NEW.eDescCamp) OR NOT (OLD.Caja_Ahorro <=> NEW.Caja_Ahorro) OR
      NOT (OLD.Nota <=> NEW.Nota) OR NOT (OLD.oOrdi <=> NEW.oOrdi) OR NOT (OLD.oExtra <=> NEW.oExtra) OR
      NOT (OLD.oBruto <=> NEW.oBruto) OR NOT (OLD.oLab <=> NEW.oLab) OR NOT (OLD.Igss <=> NEW.Igss) OR
      NOT (OLD.Irtra <=> NEW.Irtra) OR NOT (OLD.Intecap <=> NEW.Intecap) OR NOT (OLD.oPat <=> NEW.oPat) OR
      NOT (OLD.Devengado <=> NEW.Devengado) OR NOT (OLD.Deducido <=> NEW.Deducido) OR NOT (OLD.onet <=> NEW.onet) OR
      NOT (OLD.aLab <=> NEW.aLab) OR NOT (OLD.aPat <=> NEW.aPat) OR NOT (OLD.aIrtra <=> NEW.aIrtra) OR
      NOT (OLD.aIntecap <=> NEW.aIntecap) OR NOT (OLD.CalculoManual <=> NEW.CalculoManual) OR NOT (OLD.pIgss <=> NEW.pIgss) OR
      NOT (OLD.pIrtra <=> NEW.pIrtra) OR NOT (OLD.pIntecap <=> NEW.pIntecap) OR NOT (OLD.Altas <=> NEW.Altas) OR
      NOT (OLD.FechaAltas <=> NEW.FechaAltas) OR NOT (OLD.Transferencia <=> NEW.Transferencia)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'PLANILLA HISTÓRICA, Imposible modificar, eliminar ...';
  END IF;
END;
CREATE TABLE IF NOT EXISTS reaperturas (
  IDREAPERTURA int NOT NULL AUTO_INCREMENT,
  IDPLA int NOT NULL,
  usuario varchar(25) DEFAULT NULL,
  momento datetime NOT NULL DEFAULT CURRENT_TIMESTAMP,
  accion varchar(20) NOT NULL,
  motivo varchar(100) DEFAULT NULL,
  PRIMARY KEY (IDREAPERTURA),
  KEY I_reaperturas_idpla (IDPLA)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
)sql")},
    };
    // The same static list is returned on every call, with entries in ascending number order from
    // 18.
    return list;
}

} // namespace SchemaUpgrades
