/*
 * Gives report scripts functions for page margins, background pictures and the printing of
 * rubrics. Each FunctionsCreate pairs a script declaration with a lambda that receives the
 * arguments as one Variant array and reads them through Arg, Text and Int. Services are looked up
 * when a script calls a function, not when it is added, so they may be registered later.
 */
#include "printprog/reports/ufrxFunkcje.h"

#include "platform/di/Container.h"
#include "printprog/reports/uDrukRubrykInfo.h"
#include "printprog/reports/uQDReportServices.h"

namespace {
// An argument that was not passed comes back as a clear Variant, which Text turns into an empty
// string and Int into 0. The index is checked against the upper end only, so i must not be
// negative.
Variant Arg(const Variant& p, int i)
{
    if (!p.IsArray())
        return Variant();
    const VariantArray& a = p.ToArray();
    return i < a.size() ? a[i] : Variant();
}

QString Text(const Variant& v) { return v.IsClear() ? QString() : VarToStr(v); }
int Int(const Variant& v) { return v.IsClear() ? 0 : v.ToInt(); }
} // namespace

void QDMarginesyUstaw(TfrxPage& APage, double ALeft, double ATop)
{
    if (ALeft > 0) {
        // The width has to be taken before either margin changes. On paper 210 wide with margins
        // of 10 and 10 it is 190; ALeft 15 then gives a right margin of 210 - 190 - 15 = 5.
        const double w = APage.PaperWidth - APage.LeftMargin - APage.RightMargin;
        APage.RightMargin = APage.PaperWidth - w - ALeft;
        APage.LeftMargin = ALeft;
    }
    if (ATop > 0) {
        const double h = APage.PaperHeight - APage.TopMargin - APage.BottomMargin;
        APage.BottomMargin = APage.PaperHeight - h - ATop;
        APage.TopMargin = ATop;
    }
}

void TfrxFunkcjePressdeck::FunctionsCreate()
{
    // a constant of that name declared already stays as it is
    Variant existing;
    if (FScript && !FScript->FindConst(QStringLiteral("ltR27"), existing))
        FScript->AddConst(QStringLiteral("ltR27"), Variant(QStringLiteral("ltR27")));
    // The lambda captures this pointer instead of the group, so the script must outlive the
    // function entry.
    TfrxScript* script = FScript;
    FFunctions.AddFunction(
        QStringLiteral("MarginesyUstaw"),
        QStringLiteral("procedure MarginesyUstaw(const AControl: TfrxReportPage; const ALeftMargin, ATopMargin: Integer);"),
        QStringLiteral("Ustawienie wartości marginesów z zachowaniem rozmiaru strony."), QString(),
        [script](const Variant& p) {
            // the page comes as its name (pages are script values by name)
            const QString name = Text(Arg(p, 0));
            TfrxPage* page = script && script->Engine() ? script->Engine()->Template().FindPage(name) : nullptr;
            if (!page)
                throw EfrxReportError(QStringLiteral("MarginesyUstaw: no page \"%1\"").arg(name));
            const Variant l = Arg(p, 1), t = Arg(p, 2);
            // A margin left out counts as 0, and QDMarginesyUstaw then leaves that direction
            // alone.
            QDMarginesyUstaw(*page, l.IsClear() ? 0 : l.ToDouble(), t.IsClear() ? 0 : t.ToDouble());
            return Variant::Null();
        });
    FFunctions.AddFunction(
        QStringLiteral("DokumentPlikGrafiki"),
        QStringLiteral("function DokumentPlikGrafiki(const ADocumentId: String; const AEgzemplarz: Word): String;"),
        QStringLiteral("Funkcja zwraca nazwę pliku graficznego, który ma być użyty jako podkład do wydruku określonego "
                       "egzemplarza dokumentu."),
        QString(), [](const Variant& p) {
            // The cast keeps the low 16 bits, as the declared Word does. A missing copy number
            // becomes 0 and gives an empty name below.
            const uint16_t copy = uint16_t(Int(Arg(p, 1)));
            IPtr<IQDDocumentsFileNames> names = ServiceLocator::TryGetService<IQDDocumentsFileNames>();
            IPtr<IQDFileNamesOptions> options = names ? names->FileOptions(Text(Arg(p, 0))) : nullptr;
            if (!options || copy == 0)
                return Variant(QString());
            return Variant(options->FileName(copy));
        });
}

// Defined here, where the interface that the header only declares is complete and its reference
// can be released.
TfrxFunkcjeQDDruk::~TfrxFunkcjeQDDruk() = default;

bool TfrxFunkcjeQDDruk::GetFormularzDrukInfo()
{
    // Only a found service is kept. While none is registered each call looks again, so one
    // registered later is still found.
    if (!FDrukujInfoIntf && GlobalContainer().HasService<IQDFormularzDrukInfo>())
        FDrukujInfoIntf = ServiceLocator::GetService<IQDFormularzDrukInfo>();
    return bool(FDrukujInfoIntf);
}

void TfrxFunkcjeQDDruk::FunctionsCreate()
{
    FFunctions.AddFunction(
        QStringLiteral("DrukujDane"),
        QStringLiteral("function DrukujDane(const AFormularzId: String; const ARubrykaId: String; const AEgzemplarz: "
                       "Integer): Boolean;"),
        QStringLiteral("Określenie czy treść danej rubryki ma być drukowana."), QString(), [this](const Variant& p) {
            // With no print information registered the script is told not to print the rubric.
            if (!GetFormularzDrukInfo())
                return Variant(false);
            return Variant(FDrukujInfoIntf->Drukuj(Text(Arg(p, 0)), Text(Arg(p, 1)), Int(Arg(p, 2))));
        });
}

void RegisterFrxFunkcje()
{
    frxRegisterFunctionsGroup<TfrxFunkcjePressdeck>(QStringLiteral("TfrxFunkcjePressdeck"));
    frxRegisterFunctionsGroup<TfrxFunkcjeQDDruk>(QStringLiteral("TfrxFunkcjeQDDruk"));
}

void UnregisterFrxFunkcje()
{
    // Removed in the reverse order of registration.
    frxRemoveModuleClass(QStringLiteral("TfrxFunkcjeQDDruk"));
    frxRemoveModuleClass(QStringLiteral("TfrxFunkcjePressdeck"));
}
