#pragma once
// Printable form windows over the form view's test kind TEST3 (and the
// shipped LP kind) on an 80x25 memory console: a print manager double
// records every queue operation as a token, the program parameters are the
// test's, the texts come from the build's resource file.

#include "editor/model/uRvAppIntf.h"
#include "editor/model/uRvParametry.h"
#include "editor/printing/forms/uPrnLN.h"
#include "editor/printing/uRvDocPrintStructs.h"

#include "FormsFixture.h"

#include <QStringList>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

// Queue operations as tokens: "P" pica, "E" elite, "C" pica condensed,
// "EC" elite condensed, "B+"/"B-" bold, "U+"/"U-" underline, "'text'",
// "G<col>" goto, "LF<n>", "CR", "CRLF", "BK<n>" feed back, "FF", ...
class TRecordingQueue : public TInterfacedObject, public virtual IRvPrintQueue {
    HB_CLASS(TRecordingQueue, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QStringList Log;
    void Clear() override { Log << "CLR"; }
    void Enqueue(const QString& t) override { Log << (u'\'' + t + u'\''); }
    void InsertBack(int32_t n) override { Log << QStringLiteral("BK%1").arg(n); }
    void InsertBackspace() override { Log << "BS"; }
    void InsertBiDirectional() override { Log << "BI"; }
    void InsertClearBuffer() override { Log << "CB"; }
    void InsertCR() override { Log << "CR"; }
    void InsertCRLF() override { Log << "CRLF"; }
    void InsertElite() override { Log << "E"; }
    void InsertEliteCondensed() override { Log << "EC"; }
    void InsertEnd2Height() override { Log << "2H-"; }
    void InsertEndBold() override { Log << "B-"; }
    void InsertEndUnderline() override { Log << "U-"; }
    void InsertFormFeed() override { Log << "FF"; }
    void InsertGotoPos(uint16_t v) override { Log << QStringLiteral("G%1").arg(v); }
    void InsertGotoPosFont(uint16_t v, TFontPitch f) override
    {
        Log << (f == fpCondensedPica ? QStringLiteral("G%1").arg(v) : QStringLiteral("G%1/%2").arg(v).arg(int(f)));
    }
    void InsertGotoPosMetric(uint16_t v) override { Log << QStringLiteral("GM%1").arg(v); }
    void InsertLineFeed(uint16_t v) override { Log << QStringLiteral("LF%1").arg(v); }
    void InsertMarginLeft(uint8_t v) override { Log << QStringLiteral("ML%1").arg(v); }
    void InsertMarginRight(uint8_t v) override { Log << QStringLiteral("MR%1").arg(v); }
    void InsertPageCode() override { Log << "PC"; }
    void InsertPageLength(uint8_t n, TLengthType u) override { Log << QStringLiteral("PL%1/%2").arg(n).arg(int(u)); }
    void InsertPica() override { Log << "P"; }
    void InsertPicaCondensed() override { Log << "C"; }
    void InsertStart2Height() override { Log << "2H+"; }
    void InsertStartBold() override { Log << "B+"; }
    void InsertStartUnderline() override { Log << "U+"; }
};

// A print manager that records the job's steps ("begin", "process",
// "end", "print", "done") and keeps the options the form set.
class TPrintManagerDouble : public TInterfacedObject, public virtual IRvAppPrintManager {
    HB_CLASS(TPrintManagerDouble, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IRvAppPrintDriverSupports> GetPrintDriver() override { return nullptr; }
    TPrintOptions* GetPrintOptions() override { return &Options; }
    IPtr<IRvPrintQueue> GetPrintQueue() override { return Queue; }
    bool Printing() override { return false; }
    void Print() override { Steps << "print"; }
    void PrintDone() override { Steps << "done"; }
    void PrintPrepareBegin() override { Steps << "begin"; }
    void PrintPrepareEnd() override { Steps << "end"; }
    void ProcessData() override { Steps << "process"; }
    int32_t USBNrWydruku() override { return ++FNr > 9999 ? (FNr = 1) : FNr; }
    TPrintOptions Options;
    IPtr<TRecordingQueue> Queue{new TRecordingQueue};
    QStringList Steps;

private:
    int32_t FNr = 0;
};

// Sheet options of the tests: fonts and attributes per row group, spacing
// 10 × the index.
class TOpcjeTestowe : public TInterfacedObject, public virtual IRvSheetPrintOptions {
    HB_CLASS(TOpcjeTestowe, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    uint16_t Atrybuty(int32_t i) override { return Atr.value(i, 0); }
    int32_t Czcionki(int32_t c) override
    {
        if (c < 0)
            return c == -1 ? 0 : c == -2 ? 1 : c == -3 ? 2 : 3;
        return Font.value(c, 2);
    }
    IPtr<IRvEffectiveDocPrintParams> GetPrintParams() override { return nullptr; }
    int32_t OdstepDrukowania(uint16_t i) override { return 10 * i; }
    QMap<int, int> Font;
    QMap<int, uint16_t> Atr;
};

// A field length table of the tests (characters).
class TDlugosciTestowe : public TInterfacedObject, public virtual IRvSectionsPrintInfo {
    HB_CLASS(TDlugosciTestowe, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    int32_t GetLength(TRvDokDane*, int32_t g, int32_t n) override { return Len.value(g * 1000 + n, -1); }
    int32_t GetLength(TRvDokDane*, int32_t g, int32_t n, int32_t) override { return Len.value(g * 1000 + n, -1); }
    QMap<int, int> Len;
};

// The printable base with a right margin and switchable own routines.
class TPrnTestowy : public TPrnLN {
public:
    using TPrnLN::TPrnLN;
    int32_t MarginesPrawy(int32_t) override { return 100; }
    bool MaDrukNaFormularzu() const override { return Formularz; }
    void DrukujNaFormularzu(TRodzajDruku) override
    {
        DrukujLancuch(QStringLiteral("form"));
        PrintManager()->ProcessData();
    }
    bool Formularz = true;
};

class TPrnEnvironment : public TFormsEnvironment {
public:
    void SetUp() override
    {
        TFormsEnvironment::SetUp();
        GlobalContainer().RegisterInstance<IRvAppTeksty>(LoadRvAppTeksty(QStringLiteral(RV_RESOURCE_FILE)));
        // the test kind LPT with every box of the LP print, and the shipped LP
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        const QString fixtures = QStringLiteral(CARV_FIXTURES_DIR "/editor/printing/forms/");
        QFile::copy(QStringLiteral(LPT_WSP), app + QStringLiteral("/Struktury/LPT.wsp"));
        QFile::copy(fixtures + QStringLiteral("lpt.msk"), app + QStringLiteral("/Maski/lpt.msk"));
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/struktury/LP.wsp"), app + QStringLiteral("/Struktury/LP.wsp"));
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/LP.msk"), app + QStringLiteral("/Maski/LP.msk"));
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/LPCZYSTY.TXT"), app + QStringLiteral("/Maski/LPCZYSTY.TXT"));
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        ASSERT_NE(catalogue, nullptr);
        for (auto [id, wsp, msk] : {std::tuple{"LPT", "LPT.wsp", "lpt.msk"}, std::tuple{"LP", "LP.wsp", "LP.msk"}}) {
            TRvDokumentInfoItem* item = catalogue->Dokumenty().Add();
            item->SetDokumentId(QString::fromLatin1(id));
            item->Id = QStringLiteral("rjBrak");
            item->Nazwa = QStringLiteral("List próbny");
            item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\") + QLatin1String(wsp);
            item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\") + QLatin1String(msk);
        }
        Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
    }
};

// The session folder of one test: tests run side by side must not share
// the hand-over file "prngraph.sht".
class TSessionDirTestowy : public TInterfacedObject, public virtual IRvAppSessionTempDir {
    HB_CLASS(TSessionDirTestowy, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetDir() override { return Dir.path(); }
    void RemoveDir() override {}
    QTemporaryDir Dir;
};

class PrnTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        GlobalContainer().RegisterInstance<IRvAppSessionTempDir>(IPtr<IRvAppSessionTempDir>(new TSessionDirTestowy));
        Manager = IPtr<TPrintManagerDouble>(new TPrintManagerDouble);
        GlobalContainer().RegisterInstance<IRvAppPrintManager>(IPtr<IRvAppPrintManager>(Manager.get()));
        Params = std::make_unique<TParametryProgramu>();
        SetRvParametryProgramu(Params.get());
        Opcje = IPtr<TOpcjeTestowe>(new TOpcjeTestowe);
    }
    void TearDown() override
    {
        FormsTest::TearDown();
        SetRvParametryProgramu(nullptr);
        Params.reset();
    }
    // A window over TEST3 with the test's options (and lengths).
    TPrnTestowy* OpenPrn(IPtr<IRvSectionsPrintInfo> info = {}, IPtr<IRvDocumentPrinterFactory> factory = {})
    {
        IPtr<IRvDocumentPrintStructures> s(new TRvDocumentPrintStructures(factory, info, {}, Opcje.get()));
        auto* w = new TPrnTestowy(true, Workbook(), s);
        w->Komunikat = [this](const QString& t, uint32_t) {
            Messages << t;
            return Answers.isEmpty() ? uint32_t(tv::cmOK) : Answers.takeFirst();
        };
        Okno = w;
        DeskTop->Insert(Okno);
        Okno->Select();
        return w;
    }
    TPrnTestowy* Prn() { return static_cast<TPrnTestowy*>(Okno); }
    void Set(int g, int n, const QString& text, TRvDokDane* doc = nullptr)
    {
        int idx = 0;
        ASSERT_NE(Okno->FindElem(g, n, &idx), nullptr);
        Okno->PutElemText(doc ? *doc : *Okno->GetDokument(), text, idx);
    }
    void SetSheet(TRodzajWydruku r)
    {
        Params->Widok<TBlokArkusze>(bdArkusze).SetU8At(TBlokArkusze::Aktywny.Off, uint8_t(r));
    }
    void SetEntry(TRodzajWydruku r, int off, uint16_t v)
    {
        Params->Widok<TBlokArkusze>(bdArkusze).SetU16At(TBlokArkusze::Wpis(int(r), off), v);
    }
    // The dialog with the record, on the desk top as the user sees it: the
    // screen's rows (on standard error too with CARV_SHOW_SCREEN set).
    QString EkranDialogu(TDialog* d, void* rec)
    {
        d->SetData(rec);
        DeskTop->Insert(d);
        DeskTop->Redraw();
        QStringList rows;
        for (int y = 0; y < 25; ++y)
            rows << ScreenRow(y);
        const QString screen = rows.join(u'\n');
        if (qEnvironmentVariableIsSet("CARV_SHOW_SCREEN"))
            std::fprintf(stderr, "%s\n", screen.toUtf8().constData());
        return screen;
    }
    // The document kind `id` (`rodzaj`, named `nazwa`) added to the
    // catalogue with the build's structure and mask, unless it is there.
    void DodajRodzaj(const QString& id, const QString& rodzaj, const QString& nazwa)
    {
        auto* catalogue = dynamic_cast<TRvDokumentyInfo*>(TRvModelEnvironment::Repo()->FindObject(RV_DOKUMENTY_LISTA_PATH));
        ASSERT_NE(catalogue, nullptr);
        try {
            if (catalogue->Dokumenty().ItemByDokumentId(id))
                return;
        } catch (const Exception&) {
            // not yet in the catalogue
        }
        const QString app = QString::fromLocal8Bit(qgetenv("HB_APPDIR"));
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/struktury/") + id + QStringLiteral(".wsp"),
                    app + QStringLiteral("/Struktury/") + id + QStringLiteral(".wsp"));
        QFile::copy(QStringLiteral(RV_BUILD_DATA "/Maski/") + id + QStringLiteral(".msk"),
                    app + QStringLiteral("/Maski/") + id + QStringLiteral(".msk"));
        TRvDokumentInfoItem* item = catalogue->Dokumenty().Add();
        item->SetDokumentId(id);
        item->Id = rodzaj;
        item->Nazwa = nazwa;
        item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\") + id + QStringLiteral(".wsp");
        item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\") + id + QStringLiteral(".msk");
        TRvModelEnvironment::Repo()->OptionsChanged(RV_DOKUMENTY_LISTA_PATH);
    }
    QStringList& Log() { return Manager->Queue->Log; }
    QStringList Take()
    {
        QStringList l = Log();
        Log().clear();
        return l;
    }

    IPtr<TPrintManagerDouble> Manager;
    std::unique_ptr<TParametryProgramu> Params;
    IPtr<TOpcjeTestowe> Opcje;
    QStringList Messages;
};
