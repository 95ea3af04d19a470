-- Company database as an older release of the program left it. The numbered upgrades run at
-- sign-in bring it to the current structure: they add their own indexes, keys, columns, tables
-- and triggers, and widen a few columns, so none of that appears here.

-- Program users and their rights.
CREATE TABLE emp (
  codemp      varchar(15) NOT NULL,
  Nombre      varchar(50) DEFAULT NULL,
  Activo      int DEFAULT 1,
  Contrasenia varchar(20) DEFAULT NULL,
  Programador int DEFAULT 0,
  op1  int DEFAULT 0, op2  int DEFAULT 0, op3  int DEFAULT 0, op4  int DEFAULT 0,
  op5  int DEFAULT 0, op6  int DEFAULT 0, op7  int DEFAULT 0, op8  int DEFAULT 0,
  op9  int DEFAULT 0, op10 int DEFAULT 0, op11 int DEFAULT 0, op12 int DEFAULT 0,
  op13 int DEFAULT 0, op14 int DEFAULT 0, op15 int DEFAULT 0, op16 int DEFAULT 0,
  op17 int DEFAULT 0, op18 int DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Company data: one row per database.
CREATE TABLE Datos (
  CODEMPRESA                int NOT NULL AUTO_INCREMENT,
  RazonSocial               varchar(100) DEFAULT NULL,
  NombrePatrono             varchar(100) DEFAULT NULL,
  Direccion                 varchar(125) DEFAULT NULL,
  Telefonos                 varchar(25) DEFAULT NULL,
  ApPostal                  int DEFAULT 0,
  DireccionPatrono          varchar(100) DEFAULT NULL,
  NumeroPatronal            int DEFAULT 0,
  NumeroLineasLibroSalarios int DEFAULT 30,
  FechaInicialLibroSalarios datetime DEFAULT NULL,
  AltoLineaLibroSalarios    int DEFAULT 30,
  nit                       varchar(25) DEFAULT NULL,
  PRIMARY KEY (CODEMPRESA)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- The program expects the company row to exist; its windows can only edit it.
INSERT INTO Datos (CODEMPRESA, RazonSocial, NombrePatrono, Direccion, Telefonos, DireccionPatrono, nit)
VALUES (1, '', '', '', '', '', '');

-- Where each document template lives.
CREATE TABLE Configuraciones (
  ID        varchar(50) NOT NULL,
  Ubicacion varchar(255) DEFAULT NULL,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE deptos (
  DEPTOID           int NOT NULL AUTO_INCREMENT,
  Departamento      varchar(50) DEFAULT NULL,
  CodRef            varchar(5) DEFAULT NULL,
  Inicio_Vacaciones datetime DEFAULT NULL,
  Dias_Habiles      int DEFAULT 0,
  orden             int DEFAULT 999,
  PRIMARY KEY (DEPTOID)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

CREATE TABLE pts (
  PTOID  int NOT NULL AUTO_INCREMENT,
  Puesto varchar(50) DEFAULT NULL,
  Orden  int DEFAULT 999,
  PRIMARY KEY (PTOID)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Employees, current and former, in the order the employee dataset writes them.
CREATE TABLE pers (
  CODEMP             int NOT NULL AUTO_INCREMENT,
  CODREF             varchar(15) DEFAULT NULL,
  nombres            varchar(100) DEFAULT NULL,
  direccion          text,
  telefonos          varchar(25) DEFAULT NULL,
  NIT                varchar(25) DEFAULT NULL,
  DEPTO              int DEFAULT 0,
  PUESTO             int DEFAULT 0,
  ESTADO             int DEFAULT 0,
  PUESTOJEFE         int DEFAULT 0,
  fechaNacimiento    datetime DEFAULT NULL,
  LugarNacimiento    varchar(50) DEFAULT NULL,
  CedulaVecindad     varchar(150) DEFAULT NULL,
  ExtensionCedula    varchar(100) DEFAULT NULL,
  NumeroIGSS         varchar(50) DEFAULT NULL,
  NoCedulaDoc        varchar(50) DEFAULT NULL,
  EstadoCivil        varchar(15) DEFAULT NULL,
  Profesion          varchar(150) DEFAULT NULL,
  UltimoGrado        varchar(50) DEFAULT NULL,
  FechaIngreso       datetime DEFAULT NULL,
  Sueldos            double DEFAULT 0,
  NombreJefe         varchar(50) DEFAULT NULL,
  Horario            varchar(225) DEFAULT NULL,
  Observaciones      text,
  FechaFin           datetime DEFAULT NULL,
  Laborando          int DEFAULT 1,
  Titulos            text,
  ExperienciaLaboral text,
  OtrosConocimientos text,
  Idiomas            text,
  PaqCompu           text,
  EquipoManeja       text,
  PerTrab            double DEFAULT 0,
  PerBase            double DEFAULT 0,
  Bonificacion       double DEFAULT 250,
  DescLey            double DEFAULT 0,
  NoCuenta           varchar(15) DEFAULT NULL,
  Foto               longblob,
  FechaContrato      datetime DEFAULT NULL,
  Genero             varchar(1) DEFAULT NULL,
  Nacionalidad       varchar(100) DEFAULT NULL,
  Funciones          text,
  JornadaLaboral     varchar(200) DEFAULT NULL,
  CarnetIrtra        varchar(25) DEFAULT NULL,
  nombre             varchar(50) DEFAULT NULL,
  apellido           varchar(50) DEFAULT NULL,
  otBonificacion     double DEFAULT 0,
  caja_ahorro        double DEFAULT 0,
  codmarcaje         int DEFAULT 0,
  folio              int DEFAULT NULL,
  PRIMARY KEY (CODEMP),
  KEY I_pers_depto (DEPTO),
  KEY I_pers_puesto (PUESTO)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Employees under a supervisor's charge.
CREATE TABLE ASuCargo (
  ASUCARGOID int NOT NULL AUTO_INCREMENT,
  CODEMPID   int DEFAULT 0,
  CODEMP     int DEFAULT 0,
  DEPID      int DEFAULT 0,
  PRIMARY KEY (ASUCARGOID),
  KEY I_asucargo_codempid (CODEMPID)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Attributions of an employee.
CREATE TABLE Atri (
  ATID       int NOT NULL AUTO_INCREMENT,
  CODEMP     int DEFAULT 0,
  Atribucion varchar(250) DEFAULT NULL,
  PRIMARY KEY (ATID),
  KEY I_atri_codemp (CODEMP)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Document formats.
CREATE TABLE FormatosVarios (
  ID          varchar(255) NOT NULL,
  Descripcion text,
  Contenido   longtext,
  Filtro      int DEFAULT 0,
  Tipo        int DEFAULT 0,
  Mayusculas  int DEFAULT 0,
  Campos      text,
  PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Payroll headers.
CREATE TABLE pla (
  IDPLA              int NOT NULL AUTO_INCREMENT,
  FECHA              datetime DEFAULT NULL,
  Anio               int DEFAULT 0,
  Mes                int DEFAULT 0,
  Nota               longtext,
  Operado            int DEFAULT 0,
  PorLabIGSS         double DEFAULT 4.83,
  PorPatIGSS         double DEFAULT 12.67,
  pIgss              double DEFAULT 10.67,
  pIrtra             double DEFAULT 1,
  pIntecap           double DEFAULT 1,
  ChOrd              int DEFAULT 1,
  ChExtra            int DEFAULT 1,
  ChVaca             int DEFAULT 0,
  ChAgui             int DEFAULT 0,
  ChBoni             int DEFAULT 0,
  ChOtros            int DEFAULT 0,
  ChBono14           int DEFAULT 0,
  DiasBase           int DEFAULT 30,
  HorasBase          int DEFAULT 8,
  ExtrasBase         double DEFAULT 1.5,
  Boni               double DEFAULT 250,
  PlanillaBono       int DEFAULT 0,
  PlanillaAguinaldo  int DEFAULT 0,
  Titulo_Planilla    varchar(125) DEFAULT NULL,
  CODCATEGORIA       varchar(25) DEFAULT 'SALARIOS',
  bono_fecha_inicial datetime DEFAULT NULL,
  bono_fecha_final   datetime DEFAULT NULL,
  ag_ordinario       int DEFAULT 1,
  ag_extra           int DEFAULT 0,
  ag_otras_boni      int DEFAULT 0,
  ag_boni            int DEFAULT 0,
  ag_ot_ing          int DEFAULT 0,
  transferencia      varchar(225) DEFAULT NULL,
  hechopor           varchar(10) DEFAULT NULL,
  aprobado           varchar(10) DEFAULT NULL,
  verifContabilidad  varchar(10) DEFAULT NULL,
  verifGerencia      varchar(10) DEFAULT NULL,
  verifAuditoria     varchar(10) DEFAULT NULL,
  PRIMARY KEY (IDPLA),
  KEY I_pla_fecha (FECHA)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Payroll lines (pay receipts).
CREATE TABLE detpla (
  DETPLAID      int NOT NULL AUTO_INCREMENT,
  PLAID         int DEFAULT 0,
  PERSONAL      int DEFAULT 0,
  iBase         double DEFAULT 0,
  PerBase       double DEFAULT 0,
  PerTrab       double DEFAULT 0,
  FactorBase    int DEFAULT 30,
  FactorTrabajo int DEFAULT 30,
  HorasExtras   int DEFAULT 0,
  iVacaciones   double DEFAULT 0,
  iAguinaldo    double DEFAULT 0,
  iBonifi       double DEFAULT 0,
  iOtrosIng     double DEFAULT 0,
  iBono14       double DEFAULT 0,
  iOtBonifi     double DEFAULT 0,
  eAnticipos    double DEFAULT 0,
  ePrestamos    double DEFAULT 0,
  eDescLey      double DEFAULT 0,
  eDescCol      double DEFAULT 0,
  eDescCamp     double DEFAULT 0,
  Caja_Ahorro   double DEFAULT 0,
  Nota          longtext,
  oOrdi         double DEFAULT 0,
  oExtra        double DEFAULT 0,
  oBruto        double DEFAULT 0,
  oLab          double DEFAULT 0,
  Igss          double DEFAULT 0,
  Irtra         double DEFAULT 0,
  Intecap       double DEFAULT 0,
  oPat          double DEFAULT 0,
  Devengado     double DEFAULT 0,
  Deducido      double DEFAULT 0,
  onet          double DEFAULT 0,
  aLab          double DEFAULT 0,
  aPat          double DEFAULT 0,
  aIrtra        double DEFAULT 0,
  aIntecap      double DEFAULT 0,
  CalculoManual int DEFAULT 0,
  pIgss         double DEFAULT 0,
  pIrtra        double DEFAULT 0,
  pIntecap      double DEFAULT 0,
  Altas         varchar(1) DEFAULT NULL,
  FechaAltas    datetime DEFAULT NULL,
  Linea         int DEFAULT NULL,
  Transferencia varchar(255) DEFAULT NULL,
  PRIMARY KEY (DETPLAID),
  KEY I_detpla_plaid (PLAID),
  KEY I_detpla_personal (PERSONAL)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Clock punches.
CREATE TABLE regingresos (
  CODIGO    int NOT NULL AUTO_INCREMENT,
  Fecha     datetime DEFAULT NULL,
  Dia       int DEFAULT 0,
  Mes       int DEFAULT 0,
  Anio      int DEFAULT 0,
  Hora      datetime DEFAULT NULL,
  H         int DEFAULT 0,
  M         int DEFAULT 0,
  S         int DEFAULT 0,
  CodEmp    int DEFAULT 0,
  Maquina   varchar(50) DEFAULT NULL,
  Evento    int DEFAULT 0,
  FeIngreso datetime DEFAULT NULL,
  hmin      int DEFAULT 0,
  PRIMARY KEY (CODIGO)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Leave permits, absences and late arrivals.
CREATE TABLE permisos (
  ID            int NOT NULL AUTO_INCREMENT,
  CodPersonal   int DEFAULT 0,
  Fecha         datetime DEFAULT NULL,
  Hora          varchar(100) DEFAULT NULL,
  Motivo        text,
  GoceDeSalario int DEFAULT 1,
  AutorizadoPor varchar(20) DEFAULT NULL,
  Anio          int DEFAULT 0,
  Mes           int DEFAULT 0,
  Dia           int DEFAULT 0,
  Categoria     int DEFAULT 0,
  Tipo          varchar(15) DEFAULT 'G',
  PRIMARY KEY (ID),
  KEY I_permisos_codpersonal (CodPersonal)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

-- Creates one employee with the defaults of a new employee row and returns its code.
-- The department is the first one in display order (0 while there is none).
CREATE FUNCTION f_crear_persona() RETURNS int
  NOT DETERMINISTIC
  MODIFIES SQL DATA
BEGIN
  DECLARE vdepto int DEFAULT 0;
  SET vdepto = IFNULL((SELECT DEPTOID FROM deptos ORDER BY orden, Departamento, DEPTOID LIMIT 1), 0);
  INSERT INTO pers (ESTADO, PUESTOJEFE, Sueldos, Laborando, PerTrab, PerBase, Bonificacion, DescLey,
                    DEPTO, caja_ahorro, codmarcaje, otBonificacion, fechaNacimiento, FechaIngreso)
  VALUES (0, 0, 0, 1, 0, 0, 250.00, 0, vdepto, 0, 0, 0, CURDATE(), CURDATE());
  RETURN LAST_INSERT_ID();
END;
