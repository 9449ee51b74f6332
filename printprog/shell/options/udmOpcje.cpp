/*
 * Moves the options between their object and the two in-memory tables that the settings dialog
 * edits. Prepare builds the options row's fields and has to run before Read or DefaultValues fills
 * that row; SetOpcje must come before Read and Save, which use the object directly. Edits stay in
 * the tables until Save. FRowChanged, raised by each post of the options row, tells Save whether
 * that row has to be read back, while the copies are written on every Save.
 */
#include "printprog/shell/options/udmOpcje.h"

#include "documents/contract/udmSlowniki.h"
#include "framework/data/HbDataSetPersistent.h"
#include "printprog/shell/options/uQDOpcje.h"

namespace {

const QString SOpcjeStruktura = QStringLiteral("OpcjeStruktura");
const QString SDokumentyTypy = QStringLiteral("DokumentyTypy");

// A stored form edited through its partner: "XEncoded" beside "X", "X" beside "XPlain".
bool FormaZapisu(const PropertyInfo* p, TClass AOwner)
{
    const QString encoded = QStringLiteral("Encoded");
    if (p->Name.endsWith(encoded) && AOwner->FindProperty(p->Name.chopped(encoded.size())))
        return true;
    return AOwner->FindProperty(p->Name + QStringLiteral("Plain")) != nullptr;
}

} // namespace

QString QDOpcjeStrukturaZrodlo()
{
    TMemTable fields;
    THbDataSetForClassPrepare::Execute(&fields, TQDOpcje::StaticClass(), nullptr);
    TQDOpcje o;
    QString text = QStringLiteral(
        "# The fields of the settings dialog's options row (\"OpcjeStruktura\"): the\n"
        "# option's path, the field type and the size of text fields. Generated\n"
        "# from the options' registrations by `pressdeck-options structure`; a test\n"
        "# checks that it matches them.\n"
        "Pole:ftString:100;Typ:ftString:20;Rozmiar:ftInteger\n");
    for (int i = 0; i < fields.FieldDefs().Count(); ++i) {
        const TFieldDef& d = fields.FieldDefs()[i];
        // A field's name is the option's path, so looking it up on a live object yields both the
        // property and the object owning it, whose class is then searched for a partner.
        const TQDOpcjaSciezka s = QDOpcjaZnajdz(&o, d.Name);
        if (FormaZapisu(s.Wlasciwosc, s.Obiekt->ClassType()))
            continue;
        text += QStringLiteral("%1;%2;%3\n").arg(d.Name, FieldTypeName(d.DataType)).arg(d.Size);
    }
    return text;
}

TdmOpcje::TdmOpcje(TComponent* AOwner, TdmSlowniki* ASlowniki)
    : TComponent(AOwner), FSlowniki(ASlowniki ? ASlowniki : &dmSlowniki()), FOpcjeTable(std::make_unique<TMemTable>()),
      FKopie(std::make_unique<TMemTable>())
{
    // Posts made by WriteRow raise the flag too, not just the user's: Read clears it afterwards,
    // DefaultValues leaves it up.
    FOpcjeTable->AfterPost = [this](TDataSet*) { FRowChanged = true; };
}

TdmOpcje::~TdmOpcje() = default;

void TdmOpcje::Prepare()
{
    std::unique_ptr<TMemTable> s = FSlowniki->GetClone(SOpcjeStruktura);
    FOpcjeTable->Close();
    FOpcjeTable->FieldDefs().Clear();
    for (s->First(); !s->Eof(); s->Next())
        FOpcjeTable->FieldDefs().Add(s->FieldByName(QStringLiteral("Pole"))->AsString(),
                                     FieldTypeFromName(s->FieldByName(QStringLiteral("Typ"))->AsString()),
                                     s->FieldByName(QStringLiteral("Rozmiar"))->AsInteger());
    FOpcjeTable->CreateDataSet();
}

void TdmOpcje::WriteRow(TQDOpcje* AOpcje)
{
    // The table holds a single row, which is reused after the first fill.
    if (FOpcjeTable->RecordCount() > 0) {
        FOpcjeTable->First();
        FOpcjeTable->Edit();
    } else {
        FOpcjeTable->Append();
    }
    try {
        THbObjectToDataSetWriter::Execute(AOpcje, FOpcjeTable.get());
        FOpcjeTable->Post();
    } catch (...) {
        // Leaves the table out of edit state, so a half-written row is not posted by a later Save.
        FOpcjeTable->Cancel();
        throw;
    }
}

void TdmOpcje::FillKopie(const TQDOpcje* AOpcje)
{
    std::unique_ptr<TMemTable> typy = FSlowniki->GetClone(SDokumentyTypy);
    FKopie->Close();
    // The filter and order of the previous fill are dropped first, so the loop below reaches the
    // inactive kinds as well.
    FKopie->SetFiltered(false);
    FKopie->SetIndexFieldNames(QString());
    FKopie->CopyDataSet(typy.get(), true);
    if (AOpcje) {
        TField* typ = FKopie->FieldByName(QStringLiteral("Typ"));
        TField* ilosc = FKopie->FieldByName(QStringLiteral("IloscKopii"));
        for (FKopie->First(); !FKopie->Eof(); FKopie->Next()) {
            FKopie->Edit();
            ilosc->SetAsInteger(AOpcje->IloscKopii(typ->AsString()));
            FKopie->Post();
        }
    }
    FKopie->SetFilter(QStringLiteral("Aktywny>0"));
    FKopie->SetFiltered(true);
    FKopie->SetIndexFieldNames(QStringLiteral("Pozycja"));
    FKopie->First();
}

void TdmOpcje::Read()
{
    WriteRow(FOpcje);
    // WriteRow's own post has just raised the flag, though the row now equals the options.
    FRowChanged = false;
    FillKopie(FOpcje);
}

void TdmOpcje::Save()
{
    // Posting here fires AfterPost, so an edit still open in the row counts as a change in the
    // test below.
    if (FOpcjeTable->State() == dsEdit || FOpcjeTable->State() == dsInsert)
        FOpcjeTable->Post();
    if (FRowChanged) {
        FOpcjeTable->First();
        THbObjectFromDataSetReader::Execute(FOpcjeTable.get(), FOpcje);
        FRowChanged = false;
    }
    TField* typ = FKopie->FieldByName(QStringLiteral("Typ"));
    TField* ilosc = FKopie->FieldByName(QStringLiteral("IloscKopii"));
    // The filter is still on, so kinds not offered keep whatever items the options hold for them.
    for (FKopie->First(); !FKopie->Eof(); FKopie->Next()) {
        TQDIloscKopiiItem* item = FOpcje->DrukIloscKopii()->FindByDokument(typ->AsString());
        if (!item) {
            item = FOpcje->DrukIloscKopii()->Add();
            item->Dokument = typ->AsString();
        }
        item->Ilosc = ilosc->AsInteger();
    }
}

void TdmOpcje::DefaultValues()
{
    TQDOpcje fresh;
    // The flag stays raised after this, so the next Save carries the defaults into the options;
    // until then the options object is untouched.
    WriteRow(&fresh);
    FillKopie(nullptr);
}
