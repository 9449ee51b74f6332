/*
 * The fixture lets a test print sheets without a printer and compare a text transcript. A test
 * sets the plain fields of the small interface classes below, and the code under test reads them
 * back through the interfaces. Documents are built over layouts made from field specifications,
 * and an engine run over such a document writes into the recording queue, whose log the test
 * compares. SetUp must run first, because it installs the program parameters and the
 * driver-support factory globally, and TearDown puts the global state back.
 */
#pragma once
// What the sheet-printing tests share: effective print parameters, printer-
// factory options and driver capabilities the test sets, a sheet printer
// that writes what it is asked to print into the recording queue, and small
// documents over layouts of the test's own.

#include "PrnFixture.h"

#include "editor/model/LayoutBuilder.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/printing/forms/uRvDocPrinterFactories.h"
#include "editor/printing/uRvDocPrinter.h"

// The effective print parameters the test sets.
class TParametryTestowe : public TInterfacedObject, public virtual IRvEffectiveDocPrintParams {
    HB_CLASS(TParametryTestowe, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TRodzajWydruku ListArkusz() override { return Arkusz; }
    int32_t ListMarginesGorny1() override { return Gorny1; }
    int32_t ListMarginesGorny2() override { return Gorny2; }
    int32_t ListMarginesLewy() override { return Lewy; }
    // The driver factory below ignores the number it is asked about, so this value does not choose
    // a capability; the EC flags do.
    uint16_t ListSterownik() override { return 7; }
    int32_t ListWalek() override { return Walek; }
    TRodzajWydruku Arkusz = raBD;
    int32_t Gorny1 = 0, Gorny2 = 0, Lewy = 1, Walek = 0;
};

// The sheet kind's number is added to the X offset, so a test can tell which kind was asked for: X
// = 40 answers 40 plus that number. Zepsute makes only OffsetY throw.
class TOpcjeFabrykiTestowe : public TInterfacedObject, public virtual IRvDocumentPrinterFactoryOptions {
    HB_CLASS(TOpcjeFabrykiTestowe, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    int32_t OffsetX(TRodzajWydruku k) override { return X + int32_t(k); }
    int32_t OffsetY(TRodzajWydruku) override
    {
        if (Zepsute)
            throw Exception(QStringLiteral("opcje"));
        return Y;
    }
    uint16_t SpecimenCopies() override { return Egzemplarze; }
    int32_t X = 0, Y = 0;
    uint16_t Egzemplarze = 1;
    bool Zepsute = false;
};

// Whether the driver selects Elite condensed.
class TSterownikTestowy : public TInterfacedObject, public virtual IRvAppPrintDriverSupports {
    HB_CLASS(TSterownikTestowy, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TSterownikTestowy(bool ec) : EC(ec) {}
    bool SupportsCodeSelectEliteCondensed() override { return EC; }
    bool EC;
};

// Each call makes a new capability object holding EC as it is at that moment. Changing EC later
// affects only objects made afterwards, so set it before the code under test asks.
class TSterownikiTestowe : public TInterfacedObject, public virtual IRvAppPrintDriverSupportsFactory {
    HB_CLASS(TSterownikiTestowe, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool InitDriverSupport(uint16_t, IPtr<IRvAppPrintDriverSupports>& s) override
    {
        s = IPtr<IRvAppPrintDriverSupports>(new TSterownikTestowy(EC));
        return true;
    }
    bool EC = false;
};

// A sheet printer that writes into the queue what it is asked to print,
// the options its fonts come from and the driver's capability.
class TDrukarkaArkusza : public TInterfacedObject, public virtual IRvSheetPrinter {
    HB_CLASS(TDrukarkaArkusza, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TDrukarkaArkusza(IPtr<IRvPrintQueue> q, IPtr<IRvSheetPrintOptions> o) : Q(std::move(q)), O(std::move(o)) {}
    IPtr<IRvAppPrintDriverSupports> GetPrintDriverSupport() override
    {
        // EC is copied at each call, so one printer can serve runs with and without the
        // capability.
        return IPtr<IRvAppPrintDriverSupports>(new TSterownikTestowy(EC));
    }
    IPtr<IRvSheetPrintOptions> GetSheetPrintOptions() override { return O; }
    void WstawLancuch(const QString& t, int32_t u, bool cr) override
    {
        // Text 'Razem' with number 10 and a line end gives 'L10:Razem|'. The text and the end mark
        // are replaced in one call, so a percent sign followed by a digit inside the text is not
        // taken for a placeholder.
        Q->Enqueue(QStringLiteral("L%1:%2%3").arg(u).arg(t, cr ? QStringLiteral("|") : QString()));
    }
    void WstawRubryke(TRvDokDane*, uint16_t g, uint16_t n, int32_t u, bool cr, int32_t, int32_t ile, bool) override
    {
        Q->Enqueue(QStringLiteral("R%1.%2:%3%4%5").arg(g).arg(n).arg(u).arg(ile > 0 ? QStringLiteral("s") : QString(),
                                                                            cr ? QStringLiteral("|") : QString()));
    }
    IPtr<IRvPrintQueue> Q;
    IPtr<IRvSheetPrintOptions> O;
    bool EC = false;
};

// A field group of `ile` lines, `len` characters each.
inline void Grupa(std::vector<TFieldSpec>& s, int g, int ile, int len = 20)
{
    // Lines are appended, so several calls build one layout. Names count from 1: group 3631 with
    // two lines gives P3631_1 and P3631_2.
    for (int i = 0; i < ile; ++i)
        s.push_back({g, len, 1, QStringLiteral("P%1_%2").arg(g).arg(i + 1)});
}

// Derived fixtures call this SetUp before their own steps and this TearDown after them, so the
// global parameters are in place while their objects are made and released.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRvParametryProgramu(&Params);
        GlobalContainer().RegisterInstance<IRvAppPrintDriverSupportsFactory>(
            IPtr<IRvAppPrintDriverSupportsFactory>(Sterowniki.get()));
    }
    void TearDown() override
    {
        // the program's own registration again
        RegisterRvPrintManagerTypes();
        // The global pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        SetRvParametryProgramu(nullptr);
    }
    void Wpis(TRodzajWydruku r, int pole, const QString& t)
    {
        Params.Widok<TBlokArkusze>(bdArkusze).SetTekstAt(TBlokArkusze::Wpis(int(r), pole), 3, t);
    }
    void Flagi(TRodzajWydruku r, uint16_t f)
    {
        Params.Widok<TBlokArkusze>(bdArkusze).SetU16At(TBlokArkusze::Wpis(int(r), TBlokArkusze::wOpcje), f);
    }
    IPtr<TRvDocumentPrinterDskFactory> Fabryka(int32_t offsetY = -225, uint16_t exp = 180, uint16_t maks = 1)
    {
        // Each call makes a new factory over the same P and Opcje objects, so a test changes their
        // fields rather than the factory. The warning handler captures the fixture, so the factory
        // must not be used after the test ends.
        IPtr<TRvDocumentPrinterDskFactory> f(new TRvDocumentPrinterDskFactory(
            QStringLiteral("CIM2006"), offsetY, 12, 142, exp, IPtr<IRvDocumentPrinterFactoryOptions>(Opcje.get()),
            IPtr<IRvSheetPrintPageInfo>(new TRvSheetPrintPageInfoYes(maks))));
        f->SetParametryDruku(IPtr<IRvEffectiveDocPrintParams>(P.get()));
        f->Ostrzezenie = [this](const QString& t) { Ostrzezenia << t; };
        return f;
    }
    // A document over the layout (kept by the test).
    TRvDokDane* Dokument(const std::vector<TFieldSpec>& spec)
    {
        // The document refers to its layout by raw pointer. Holding both through unique_ptr keeps
        // their addresses stable while the vectors grow, so earlier documents and the returned
        // pointer stay valid until the test ends.
        Uklady.push_back(BuildLayout(spec));
        auto d = std::make_unique<TRvDokDane>();
        d->SetStructInfo(Uklady.back().get());
        d->SetFieldSize(Uklady.back()->DataBufferSize(false));
        Dokumenty.push_back(std::move(d));
        return Dokumenty.back().get();
    }
    // The engine's transcript for the page.
    QStringList Strona(IRvSheetPrintFactory& f, TRvDokDane* d, int strona = 0)
    {
        // Clearing first makes the result hold this page alone. Pages count from 0 here: the
        // second page is strona 1.
        Queue->Log.clear();
        f.CreateEngine(d, IPtr<IRvPrintQueue>(Queue.get()), strona)->Run();
        return Queue->Log;
    }
    TParametryProgramu Params;
    IPtr<TParametryTestowe> P{new TParametryTestowe};
    IPtr<TOpcjeFabrykiTestowe> Opcje{new TOpcjeFabrykiTestowe};
    IPtr<TSterownikiTestowe> Sterowniki{new TSterownikiTestowe};
    IPtr<TRecordingQueue> Queue{new TRecordingQueue};
    QStringList Ostrzezenia;
    // Declared before Dokumenty, so it is destroyed after the documents that point into it.
    std::vector<std::unique_ptr<TBufElemList>> Uklady;
    std::vector<std::unique_ptr<TRvDokDane>> Dokumenty;
};

