/*
 * Holds the settings of a weight import for the run of the program and lets the user edit them.
 * The dialog never touches the shared record: its caller hands values in with SetZakres and takes
 * them out with GetZakres once Valid has accepted OK. SchenckImportField and
 * SchenckImportTaraZBelki answer from the shared record, so edited values count only after they
 * are written back to it. The ini helpers are separate from both and work on the editor's settings
 * list by name.
 */
#include "editor/printing/forms/SHZAKR.h"

#include "editor/app/uRvStart.h"
#include "editor/model/uRvAppIntf.h"
#include "platform/rtl/DateTime.h"
#include "textui/MsgBox.h"

#include <QDate>

using namespace tv;

namespace {

TRect R(int ax, int ay, int bx, int by)
{
    return TRect{{ax, ay}, {bx, by}};
}

TSchenckZakres DomyslnyZakres()
{
    // Scale, columns and tare option keep the defaults of the struct; only the period is computed.
    // On 31 March the start becomes 28 or 29 February.
    TSchenckZakres z;
    const QDate dzis = QDate::currentDate();
    const QDate poprzedni = dzis.addMonths(-1);  // the day cut to that month's length
    z.OdDzien = poprzedni.day();
    z.OdMiesiac = poprzedni.month();
    z.OdRok = poprzedni.year();
    z.DoDzien = dzis.day();
    z.DoMiesiac = dzis.month();
    z.DoRok = dzis.year();
    return z;
}

QString NazwaUstawienia(int tekst, const QString& ADocumentName)
{
    QString n = ADocumentName;
    n.replace(u' ', u'_');
    // Only the blanks of the document name are replaced, the text before it stays as it is: "A B"
    // is appended as "A_B".
    return RvTekst(tekst) + n;
}

bool DataIstnieje(int d, int m, int r)
{
    TDateTime t;
    return TryEncodeDate(r, m, d, t);
}

}  // namespace

TSchenckZakres& SchenckZakres()
{
    // Built at the first call and returned by reference, so changes last until the program ends
    // and the default period is not computed again.
    static TSchenckZakres z = DomyslnyZakres();
    return z;
}

bool SchenckImportField(int n)
{
    // The range test must come before the shift, since shifting by a negative or too large count
    // is undefined. With Kolumny 5 the columns 0 and 2 are taken and column 1 is not.
    return n >= 0 && n < 16 && (SchenckZakres().Kolumny >> n) & 1;
}

bool SchenckImportTaraZBelki()
{
    return SchenckZakres().TaraZBelki & 1;
}

int OdczytajUstIni(const QString& AName, int ADefault)
{
    TStringList& s = UstawieniaRv();
    // Presence is tested apart from the number, so a stored 0 is not mistaken for a missing entry
    // and replaced by the default.
    if (s.IndexOfName(AName) < 0)
        return ADefault;
    bool ok = false;
    const int v = s.Values(AName).trimmed().toInt(&ok);
    return ok ? v : 0;
}

void ZapiszUstIni(const QString& AName, int AValue)
{
    UstawieniaRv().SetValue(AName, QString::number(AValue));
}

QString SchenckNazwaKolumn(const QString& ADocumentName)
{
    return NazwaUstawienia(9336, ADocumentName);
}

QString SchenckNazwaTary(const QString& ADocumentName)
{
    return NazwaUstawienia(9337, ADocumentName);
}

TSchenckSettingsDialog::TSchenckSettingsDialog() : TDialog(R(15, 2, 65, 21), QStringLiteral("Ustawienia importu"))
{
    HelpCtx = hcUstawieniaImportu;
    // Builds one date row. The field pointers come in by reference, so the members themselves are
    // set, and each input line exists before the label that links to it.
    auto line = [this](int y, const char* od, const char* dzien, const char* miesiac, const char* rok, int minRok,
                       TNumInputLine*& d, TNumInputLine*& m, TNumInputLine*& r) {
        Insert(new TStaticText(R(2, y, 6, y + 1), QString::fromUtf8(od)));
        d = new TNumInputLine(R(13, y, 17, y + 1), 2, 1, 31);
        Insert(d);
        Insert(new TLabel(R(6, y, 13, y + 1), QString::fromUtf8(dzien), d));
        m = new TNumInputLine(R(29, y, 33, y + 1), 2, 1, 12);
        Insert(m);
        Insert(new TLabel(R(18, y, 29, y + 1), QString::fromUtf8(miesiac), m));
        r = new TNumInputLine(R(40, y, 46, y + 1), 4, minRok, 9999);
        Insert(r);
        Insert(new TLabel(R(34, y, 40, y + 1), QString::fromUtf8(rok), r));
    };
    // The lowest year differs: 0 for the start, 1900 for the end. A start year of 0 passes the
    // range of its line and is stopped by the date check in Valid.
    line(2, "Od:", "~D~nia:", "~M~iesiąca:", "~R~oku:", 0, OdDzien, OdMiesiac, OdRok);
    line(4, "Do:", "Dnia:", "M~i~esiąca:", "R~o~ku:", 1900, DoDzien, DoMiesiac, DoRok);
    Waga = new TRadioButtons(R(13, 6, 36, 8),
                             NewSItem(QStringLiteral("Waga główna"), NewSItem(QStringLiteral("Waga dodatkowa"))));
    Insert(Waga);
    Insert(new TLabel(R(2, 6, 10, 7), QStringLiteral("~W~aga:"), Waga));
    // Each item is put in front of the list so far, so the names run from last to first: "Nr
    // wagonu" becomes box 0 and "Nazwa tow." box 7. Reordering them would shift the meaning of the
    // bits in Kolumny.
    TSItem* kolumny = nullptr;
    for (const char* t : {"Nazwa tow.", "Numer NHM", "Odbiorca", "Masa netto", "Granica obc.", "Masa tara",
                          "Ilość osi", "Nr wagonu"})
        kolumny = NewSItem(QString::fromUtf8(t), kolumny);
    Kolumny = new TCheckBoxes(R(13, 9, 47, 13), kolumny);
    Insert(Kolumny);
    Insert(new TLabel(R(2, 9, 13, 10), QStringLiteral("Im~p~ortuj:"), Kolumny));
    Tara = new TCheckBoxes(R(13, 14, 40, 15), NewSItem(QStringLiteral("Importuj tarę z belki")));
    Insert(Tara);
    Insert(new TButton(R(12, 16, 22, 18), QStringLiteral("O~K~"), cmOK, bfDefault));
    Insert(new TButton(R(26, 16, 37, 18), QStringLiteral("Anulu~j~"), cmCancel, bfNormal));
    SelectNext(false);
}

void TSchenckSettingsDialog::SetZakres(const TSchenckZakres& z)
{
    OdDzien->SetValue(z.OdDzien);
    OdMiesiac->SetValue(z.OdMiesiac);
    OdRok->SetValue(z.OdRok);
    DoDzien->SetValue(z.DoDzien);
    DoMiesiac->SetValue(z.DoMiesiac);
    DoRok->SetValue(z.DoRok);
    Waga->Value = z.Waga;
    // There are eight boxes, so the upper bits are dropped: 0xFFFF is shown as 0xFF and GetZakres
    // gives back 0xFF.
    Kolumny->Value = z.Kolumny & 0xFF;
    Tara->Value = z.TaraZBelki & 1;
    DrawView();
}

TSchenckZakres TSchenckSettingsDialog::GetZakres()
{
    TSchenckZakres z;
    z.OdDzien = OdDzien->GetValue();
    z.OdMiesiac = OdMiesiac->GetValue();
    z.OdRok = OdRok->GetValue();
    z.DoDzien = DoDzien->GetValue();
    z.DoMiesiac = DoMiesiac->GetValue();
    z.DoRok = DoRok->GetValue();
    z.Waga = uint16_t(Waga->Value);
    z.Kolumny = uint16_t(Kolumny->Value);
    z.TaraZBelki = uint16_t(Tara->Value & 1);
    return z;
}

bool TSchenckSettingsDialog::Valid(uint32_t command)
{
    // The inherited check runs first, so the dates below are built from numbers already within
    // their ranges.
    if (!TDialog::Valid(command))
        return false;
    if (command != cmOK)
        return true;
    const TSchenckZakres z = GetZakres();
    // Each date is paired with its day field, which gets the focus when the date fails. The start
    // is tested first and the loop ends at the first failure, so one message appears at a time.
    struct {
        int d, m, r;
        TNumInputLine* pole;
    } daty[] = {{z.OdDzien, z.OdMiesiac, z.OdRok, OdDzien}, {z.DoDzien, z.DoMiesiac, z.DoRok, DoDzien}};
    for (const auto& d : daty) {
        if (DataIstnieje(d.d, d.m, d.r))
            continue;
        const QString data = QString::asprintf("%02d.%02d.%04d", d.d, d.m, d.r);
        MessageBox(QStringLiteral("Nie ma takiej daty: %s."), {TFormatParam(data)}, mfError | mfOKButton);
        d.pole->Select();
        return false;
    }
    return true;
}
