-- A small rail-data service database (countries and DIUM stations) in
-- SQLite for tests and `make run`: the tables and indexes the service's
-- client creates in an empty file. Validity is on the Unix-time columns:
-- 946684800..32503680000 is 2000-01-01..3000-01-01, valid on any day; the
-- dates are their TDateTime copies. The rows are ours, not the directory's.

create table if not exists "RWDKraj" ("ID" INTEGER PRIMARY KEY, "DateFrom" REAL, "DateTo" REAL,
  "DateFromUT" INTEGER, "DateToUT" INTEGER, "ObjectId" INTEGER, "Nazwa" TEXT, "Symbol" TEXT, "SymbolCyfr" TEXT);
create index if not exists "i_kr_data_od_do" on "RWDKraj" ("DateFromUT", "DateToUT");
create index if not exists "i_kr_obj_id_data_od_do" on "RWDKraj" ("ObjectId", "DateFromUT", "DateToUT");

create table if not exists "DIUMStacja" ("ID" INTEGER PRIMARY KEY, "DateFrom" REAL, "DateTo" REAL,
  "DateFromUT" INTEGER, "DateToUT" INTEGER, "ObjectId" INTEGER, "Aktywna" INTEGER, "Graniczna" INTEGER,
  "GranicznaPotwierdzona" INTEGER, "GrupaRuchu" TEXT, "KrajId" INTEGER, "Nazwa" TEXT, "Numer" TEXT,
  "ObliczeniaStacjaId" INTEGER, "Strefa" TEXT);
create index if not exists "i_dst_data_od_do" on "DIUMStacja" ("DateFromUT", "DateToUT");
create index if not exists "i_dst_obj_id_data_od_do" on "DIUMStacja" ("ObjectId", "DateFromUT", "DateToUT");
create index if not exists "i_dst_numer_kraj_data_od_do" on "DIUMStacja" ("Numer", "KrajId", "DateFromUT", "DateToUT");

insert into "RWDKraj" ("ID", "DateFrom", "DateTo", "DateFromUT", "DateToUT", "ObjectId", "Nazwa", "Symbol", "SymbolCyfr") values
  (1, 36526, 401769, 946684800, 32503680000, 1, 'Polska', 'PL', '51'),
  (2, 36526, 401769, 946684800, 32503680000, 2, 'Niemcy', 'DE', '80'),
  (3, 36526, 401769, 946684800, 32503680000, 3, 'Czechy', 'CZ', '54'),
  (4, 36526, 401769, 946684800, 32503680000, 4, 'Ukraina', 'UA', '22');

insert into "DIUMStacja" ("ID", "DateFrom", "DateTo", "DateFromUT", "DateToUT", "ObjectId", "Aktywna", "Graniczna",
  "GranicznaPotwierdzona", "GrupaRuchu", "KrajId", "Nazwa", "Numer", "ObliczeniaStacjaId", "Strefa") values
  (1, 36526, 401769, 946684800, 32503680000, 1, 1, 1, 1, '', 2, 'Frankfurt (Oder) Grenze', '803155', 0, ''),
  (2, 36526, 401769, 946684800, 32503680000, 2, 1, 0, 0, '', 2, 'Berlin Hbf', '800105', 0, ''),
  (3, 36526, 401769, 946684800, 32503680000, 3, 1, 0, 0, '', 2, 'Hamburg-Billwerder', '800234', 0, ''),
  (4, 36526, 401769, 946684800, 32503680000, 4, 1, 0, 0, '', 2, 'Leipzig Hbf', '801209', 0, ''),
  (5, 36526, 36891, 946684800, 978220800, 5, 1, 0, 0, '', 2, 'Dresden Altstadt (dawna)', '800971', 0, ''),
  (6, 36526, 401769, 946684800, 32503680000, 6, 1, 1, 1, '', 3, 'Petrovice u Karviné státní hranice', '541219', 0, ''),
  (7, 36526, 401769, 946684800, 32503680000, 7, 1, 0, 0, '', 3, 'Ostrava hlavní nádraží', '541300', 0, ''),
  (8, 36526, 401769, 946684800, 32503680000, 8, 1, 0, 0, '', 3, 'Brno-Maloměřice', '543400', 0, ''),
  (9, 36526, 401769, 946684800, 32503680000, 9, 1, 0, 0, '', 4, 'Mostyska II', '223011', 0, ''),
  (10, 36526, 401769, 946684800, 32503680000, 10, 1, 0, 0, '', 4, 'Lwów', '223500', 0, '');
