-- A small NHM goods database for tests and `make run`, in SQLite: the
-- tables and columns the goods statements name, goods in three languages.
-- Dates are "yyyy-mm-dd" texts; 2000-01-01..2999-12-31 is valid on any
-- day, ..2001-12-31 never.

create table t_jezyki (
  jzk_id integer primary key,
  jzk_nazwa varchar(20) not null,
  jzk_aktywny integer not null
);
create table t_dane_nhm (
  nhm_id integer primary key,
  nhm_numer varchar(8) not null,
  nhm_nazwa varchar(200) not null,
  nhm_jzk_id integer not null,
  nhm_data_od date not null,
  nhm_data_do date not null
);
insert into t_jezyki values (1, 'polski', 1);
insert into t_jezyki values (2, 'niemiecki', 1);
insert into t_jezyki values (5, 'rosyjski', 1);
insert into t_jezyki values (4, 'angielski', 0);
insert into t_dane_nhm values (1, '01011000', 'Konie', 1, '2000-01-01', '2999-12-31');
insert into t_dane_nhm values (2, '10011100', 'Pszenica twarda', 1, '2000-01-01', '2999-12-31');
insert into t_dane_nhm values (3, '27011100', 'Antracyt', 1, '2000-01-01', '2999-12-31');
insert into t_dane_nhm values (4, '01011000', 'Pferde', 2, '2000-01-01', '2999-12-31');
insert into t_dane_nhm values (5, '10011100', 'Hartweizen', 2, '2000-01-01', '2999-12-31');
insert into t_dane_nhm values (6, '01011000', 'Лошади', 5, '2000-01-01', '2999-12-31');
insert into t_dane_nhm values (7, '44011000', 'Drewno opałowe', 1, '2000-01-01', '2001-12-31');
insert into t_dane_nhm values (8, '990500', 'Kontener pusty', 1, '2000-01-01', '2999-12-31');
