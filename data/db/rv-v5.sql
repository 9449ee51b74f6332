/* The notepad database of the editor, schema version 5: the script for a
   new database (UTF8, dialect 3), run by the editor's administrator
   connection after the file is made, or by hand with
     isql-fb -user SYSDBA -i rv-v5.sql <database>
   Every object the program uses: the notepad table and its view with the
   insert and update triggers, the version table, the change log with its
   procedure and event, and the role of the ordinary connection. */

SET TERM ^ ;

CREATE ROLE r_railvantis^

CREATE GENERATOR g_notatniki^
CREATE GENERATOR g_log^

CREATE TABLE t_wersja (
  w_wersja INTEGER NOT NULL,
  W_CZAS TIMESTAMP DEFAULT CURRENT_TIMESTAMP
)^

CREATE TABLE T_NOTATNIKI (
  n_id INTEGER NOT NULL PRIMARY KEY,
  n_nazwa VARCHAR(250),
  n_aktywny SMALLINT DEFAULT 1,
  n_doc_id VARCHAR(40),
  n_skasowany SMALLINT DEFAULT 0 NOT NULL,
  n_dane BLOB SUB_TYPE 0 SEGMENT SIZE 1024
)^

CREATE TABLE t_log (
  l_id BIGINT NOT NULL PRIMARY KEY,
  l_connection_id BIGINT,
  l_tabela VARCHAR(31),
  l_tabela_id BIGINT,
  l_operacja VARCHAR(1)
)^

CREATE TRIGGER tg_log_bi0 FOR t_log ACTIVE BEFORE INSERT POSITION 0 AS
begin
  if (new.l_id is null) then new.l_id = gen_id(g_log, 1);
end^

/* One row changed: logged with the writing connection, and the listeners
   told when the transaction commits. */
CREATE PROCEDURE p_data_changed (a_tabela VARCHAR(31), a_id BIGINT, a_operacja VARCHAR(1)) AS
begin
  insert into t_log (l_connection_id, l_tabela, l_tabela_id, l_operacja)
    values (current_connection, :a_tabela, :a_id, :a_operacja);
  post_event 'e_data_changed';
end^

/* The view and its triggers exactly as the conversion to version 5 leaves
   them (the trigger texts end their lines with CR LF, as stored), so that
   a converted database and a new one hold the same objects. */
CREATE VIEW V_NOTATNIKI(N_ID, N_NAZWA, N_DANE, N_AKTYWNY, N_DOC_ID) as select n_id, n_nazwa, n_dane, n_aktywny, n_doc_id from t_notatniki n where n.n_skasowany = 0^

CREATE OR ALTER trigger tg_vn_bi0_insert for v_notatniki
active before insert position 0
AS
begin
  new.n_id = coalesce(new.n_id, gen_id(g_notatniki, 1));

  if (new.n_aktywny is null) then
    new.n_aktywny = 1;

  insert into t_notatniki (n_id, n_nazwa, n_dane, n_aktywny, n_doc_id)
    values (new.n_id, new.n_nazwa, new.n_dane, new.n_aktywny, new.n_doc_id);
    -- Wpisanie informacji o zmianie do dziennika zdarzeń
  execute procedure p_data_changed('T_NOTATNIKI', new.n_id, 'I');
end^

CREATE OR ALTER trigger tg_vn_bu0_update for v_notatniki
active before update position 0
AS
begin
  update t_notatniki set
    n_nazwa = new.n_nazwa,
    n_dane = new.n_dane,
    n_aktywny = new.n_aktywny
    where (n_id = old.n_id);

    -- Wpisanie informacji o zmianie do dziennika zdarzeń
  execute procedure p_data_changed('T_NOTATNIKI', old.n_id, 'U');
end^

/* A deleted entry is logged like the other changes, so that the other
   workstations drop it too. */
CREATE TRIGGER tg_vn_bd0_delete FOR V_NOTATNIKI ACTIVE BEFORE DELETE POSITION 0 AS
begin
  delete from t_notatniki where n_id = old.n_id;
  execute procedure p_data_changed('T_NOTATNIKI', old.n_id, 'D');
end^

/* What the ordinary connection (role r_railvantis) uses. */
GRANT SELECT ON t_wersja TO r_railvantis^
GRANT SELECT, INSERT, UPDATE, DELETE ON V_NOTATNIKI TO r_railvantis^
GRANT SELECT, INSERT, UPDATE, DELETE ON T_NOTATNIKI TO r_railvantis^
GRANT SELECT, INSERT ON t_log TO r_railvantis^
/* on a server the ordinary account is no administrator: the generators
   the program and the triggers draw from are granted too */
GRANT USAGE ON GENERATOR g_notatniki TO r_railvantis^
GRANT USAGE ON GENERATOR g_log TO r_railvantis^
GRANT EXECUTE ON PROCEDURE p_data_changed TO r_railvantis^

INSERT INTO t_wersja (w_wersja) VALUES (5)^
COMMIT^

SET TERM ; ^
