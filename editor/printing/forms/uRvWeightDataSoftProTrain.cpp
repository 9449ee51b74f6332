/*
 * Fills the weighing list from a PostgreSQL weighbridge database. Execute connects through Connect
 * when no live connection exists, runs one joined query for the chosen days and turns each record
 * into a row with separate fields and one ready display line. The default login has to be set
 * before that first connection, because Connect reads it only while opening. Net weight and wagon
 * tare go through Kg, so the tests for empty and loaded compare whole kilograms, not floating
 * tonnes.
 */
#include "editor/printing/forms/uRvWeightDataSoftProTrain.h"

#include "editor/printing/forms/uRvWeightDataAccess.h"
#include "framework/HbStrUtils.h"
#include "framework/HbTrainUtils.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtl/Format.h"

#include <cmath>

// The inner joins drop a composition without wagon weighings, while the outer joins keep a
// weighing that has no commodity or receiver.
const QString TRvWeightDataReadSoftTrainPro::SQL = QStringLiteral(
    "select s.skl_datazak, s.skl_kwitnr, s.skl_nazwa,\r\n"
    "  wk.tara_belka, wk.waz_brutto, wk.waz_tarafak, wk.waz_data1, wk.waz_data2, wk.waz_error, wk.waz_netto, "
    "wk.waz_lpsklad, wk.waz_typ, wk.waz_status,\r\n"
    "  wg.wag_nr, wg.wag_tarabel, wg.wag_grobc, tw.tow_nazwa, od.odb_nazwa\r\n"
    "  from sklad s\r\n"
    "  join wazkol wk on wk.id_skl = s.id_skl\r\n"
    "  join wagon wg on wg.id_wag = wk.id_wag\r\n"
    "  left outer join towar tw on tw.id_tow = wk.id_tow\r\n"
    "  left outer join odbiorca od on od.id_odb = wk.id_odb\r\n"
    "  where s.skl_datazak between :p_from and :p_to\r\n"
    "  order by s.skl_datazak desc, wk.waz_lpsklad");

namespace {

// Whole kilograms of tonnes: cut to four decimals, then rounded half away from zero.
int64_t Kg(double ATonnes)
{
    // 12.34567 t is cut to 12.3456 t, which is 12345.6 kg and rounds to 12346.
    const double cut = std::trunc(ATonnes * 10000.0) / 10000.0;
    return std::llround(cut * 1000.0);
}

}  // namespace

TRvWeightDataReadSoftTrainPro::~TRvWeightDataReadSoftTrainPro() = default;

// Only stores the login; a connection already open keeps the one it was opened with.
void TRvWeightDataReadSoftTrainPro::SetDefaultLogin(const QString& AUserName, const QString& APassword)
{
    FDefaultUser = AUserName;
    FDefaultPassword = APassword;
}

// Splits the location at the colon and the following slash: "srv:5432/waga" gives server srv, port
// 5432 and database waga.
void TRvWeightDataReadSoftTrainPro::Connect()
{
    auto db = std::make_unique<TSqlConnection>();
    db->DriverName = QStringLiteral("PG");
    const QString loc = Location();
    const qsizetype colon = loc.indexOf(u':');
    const qsizetype slash = loc.indexOf(u'/', colon < 0 ? 0 : colon);
    db->Server = colon < 0 ? loc : loc.left(colon);
    if (colon >= 0 && slash > colon)
        db->Port = loc.mid(colon + 1, slash - colon - 1).toInt();
    QString name = slash < 0 ? QString() : loc.mid(slash + 1);
    if (name.endsWith(u'\\'))
        name.chop(1);
    db->Database = name;
    db->UserName = FDefaultUser;
    db->Password = FDefaultPassword;
    // The stored credentials replace the default login only when the lookup reports success.
    if (IPtr<IRvWeightDataCredentials> c = Credentials()) {
        QString user, password;
        if (c->GetCredentials(ReadOptions->GetWaga() + 1, user, password)) {
            db->UserName = user;
            db->Password = password;
            password.fill(QChar(0));
        }
    }
    db->Open();
    // Database is assigned after Open returns, so a failed open leaves the member as it was and
    // the next Execute tries again.
    Database = std::move(db);
}

void TRvWeightDataReadSoftTrainPro::Execute()
{
    if (!Database || !Database->Connected())
        Connect();
    TSqlQuery q;
    q.SetConnection(Database.get());
    q.SetSQL(SQL);
    q.ParamByName(QStringLiteral("p_from")).SetAsDateTime(DateOf(ReadOptions->GetDataOd()));
    // "between" includes both ends, so the upper bound is the last millisecond of the last day,
    // 23:59:59.999.
    q.ParamByName(QStringLiteral("p_to"))
        .SetAsDateTime(TDateTime(DateOf(ReadOptions->GetDataDo()).Value + (MSecsPerDay - 1) / double(MSecsPerDay)));
    q.Open();
    // The columns are looked up before the loop, so a missing one raises its error before any row
    // is added.
    TField* fSklad = q.FieldByName(QStringLiteral("skl_nazwa"));
    TField* fData1 = q.FieldByName(QStringLiteral("waz_data1"));
    TField* fData2 = q.FieldByName(QStringLiteral("waz_data2"));
    TField* fTaraBel = q.FieldByName(QStringLiteral("wag_tarabel"));
    TField* fTaraFak = q.FieldByName(QStringLiteral("waz_tarafak"));
    TField* fNetto = q.FieldByName(QStringLiteral("waz_netto"));
    TField* fWagNr = q.FieldByName(QStringLiteral("wag_nr"));
    TField* fGrObc = q.FieldByName(QStringLiteral("wag_grobc"));
    TField* fTow = q.FieldByName(QStringLiteral("tow_nazwa"));
    TField* fOdb = q.FieldByName(QStringLiteral("odb_nazwa"));
    Progress->SetMax(q.RecordCount());
    const QString sep(RvWeightColSep);
    for (q.First(); !q.Eof(); q.Next()) {
        Progress->NextStep();
        auto row = std::make_unique<TRvWeightDataRec>();
        row->Sklad = fSklad->AsString();
        row->TaraZB = RvWeightFixed62(fTaraBel->AsFloat());
        const int64_t c = Kg(fTaraFak->AsFloat());
        row->TaraSp = RvWeightFixed62(c / 1000.0);
        row->NazwaT = fTow->AsString();
        row->NazwaOdb = fOdb->AsString();
        // The second weighing's time wins; the first is used only when the second is null.
        const TDateTime t = fData2->IsNull() ? fData1->AsDateTime() : fData2->AsDateTime();
        row->DataWaz = FormatDateTime(QStringLiteral("yyyy-mm-dd"), t);
        row->CzasWaz = TimeToStr(t);
        const QString wagon = RvWeightWagonText(fWagNr->AsString());
        // Less than one whole kilogram counts as no tare: 0.0004 t becomes 0 kg and the row falls
        // back to TaraZB.
        row->Tara = c < 1 ? row->TaraZB : row->TaraSp;
        const int64_t h = Kg(fNetto->AsFloat());
        // asprintf writes a decimal point whatever the locale, hence the replacement by the
        // program's separator.
        QString grobc = QString::asprintf("%6.1f", fGrObc->AsFloat());
        grobc.replace(u'.', FormatSettings().DecimalSeparator);
        row->Napis = QStringLiteral("    ") + sep + wagon + sep + StrEquateToRight(row->NazwaT, 6) + sep
            + StrEquateToRight(row->Sklad, 6) + sep + row->Tara + sep
            + QString::number(AxlesCount(wagon)).rightJustified(2, u' ') + sep + RvWeightFixed62(h / 1000.0) + sep
            + grobc + sep + StrEquateToRight(row->NazwaOdb, 6) + sep + DateTimeToStr(t);
        // h is an integer, so exactly one of the two flags is set; zero or negative net weight
        // means empty.
        row->Prozny = h < 1;
        row->Ladow = h > 0;
        AddToList(std::move(row), false);
    }
}
