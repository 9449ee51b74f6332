-- A small WOT station database for tests and `make run`, in SQLite: the
-- tables, views and columns the station statements name. Dates are
-- "yyyy-mm-dd" texts (the rail data managers bind a day in that form);
-- 2000-01-01..2999-12-31 is valid on any day, ..2001-12-31 never.
-- SQLite has no selectable procedure: the junction stations are the view
-- v_stacje_wezlowe with validity dates of its own.

create table T_STACJE (
  st_st_id integer primary key,
  st_numer varchar(6) not null,
  st_nazwa varchar(40) not null,
  st_data_od date not null,
  st_data_do date not null,
  st_aktywna integer not null
);
create table t_odleglosci (
  od_id integer primary key,
  od_st_st_id1 integer not null,
  od_st_st_id2 integer not null,
  od_odleglosc integer not null default 0,
  od_data_od date not null,
  od_data_do date not null
);
create table t_czynnosci (
  cz_id integer primary key,
  cz_symbol varchar(4) not null,
  cz_nazwa varchar(40) not null
);
create table t_stacje_czynnosci (
  sc_id integer primary key,
  sc_st_st_id integer not null,
  sc_cz_id integer not null,
  sc_data_od date not null,
  sc_data_do date not null
);
create view v_stacje_czynnosci as
  select sc.sc_id, sc.sc_st_st_id, sc.sc_data_od, sc.sc_data_do, cz.cz_symbol, cz.cz_nazwa
  from t_stacje_czynnosci sc join t_czynnosci cz on cz.cz_id = sc.sc_cz_id;
create table t_stacje_wezlowe (
  sw_id integer primary key,
  sw_st_st_id integer not null,
  sw_data_od date not null,
  sw_data_do date not null
);
create view v_stacje_wezlowe as
  select sw.sw_id, sw.sw_st_st_id, st.st_numer, st.st_nazwa, sw.sw_data_od, sw.sw_data_do
  from t_stacje_wezlowe sw join T_STACJE st on st.st_st_id = sw.sw_st_st_id;

insert into T_STACJE values (1, '10017', 'Warszawa Zachodnia', '2000-01-01', '2999-12-31', 1);
insert into T_STACJE values (2, '33605', 'Kraków Główny', '2000-01-01', '2999-12-31', 1);
insert into T_STACJE values (3, '51003', 'Łódź Kaliska', '2000-01-01', '2999-12-31', 1);
insert into T_STACJE values (4, '60020', 'Stacja Zamknięta', '2000-01-01', '2999-12-31', 0);
insert into T_STACJE values (5, '70011', 'Dawna Stacja', '2000-01-01', '2001-12-31', 1);
insert into T_STACJE values (6, '12345', 'Gdynia Port', '2000-01-01', '2999-12-31', 1);
insert into t_odleglosci values (1, 1, 1, 0, '2000-01-01', '2999-12-31');

insert into t_czynnosci values (1, 'Z', 'Załadunek');
insert into t_czynnosci values (2, 'WY', 'Wyładunek');
insert into t_stacje_czynnosci values (1, 1, 1, '2000-01-01', '2999-12-31');
insert into t_stacje_czynnosci values (2, 2, 2, '2000-01-01', '2999-12-31');
insert into t_stacje_czynnosci values (3, 3, 1, '2000-01-01', '2001-12-31');

insert into t_stacje_wezlowe values (1, 1, '2000-01-01', '2999-12-31');
insert into t_stacje_wezlowe values (2, 2, '2000-01-01', '2999-12-31');
insert into t_stacje_wezlowe values (3, 3, '2000-01-01', '2001-12-31');
