-- The process-registry database as the system ships it ("datalog.gdb"): one row per workstation,
-- keyed by its number. Created with the default character set UNICODE_FSS, dialect 3.

CREATE TABLE PROCESY (
  NR_WEW INTEGER NOT NULL,
  IPPROCESU VARCHAR(50) CHARACTER SET UNICODE_FSS,
  DATAWPISU TIMESTAMP,
  ZAMYKANIE INTEGER,
  POSTEP INTEGER,
  CONSTRAINT PK_PROCESY_REJESTR PRIMARY KEY (NR_WEW)
);
