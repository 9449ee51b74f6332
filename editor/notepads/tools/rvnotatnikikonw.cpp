// rvnotatnikikonw: the conversion of older notepads (DBF files of a folder)
// into the notepad database, with its text-mode wizard, until the editor
// starts it itself.
//   rvnotatnikikonw --db <n.fdb> --folder <dir> --converted <dir>
//                   [--data <dir>] [--batch]
//                   --item "<kind>|<name>|<data file>|<index file>|<mapping>" ...
// A mapping is "field=DBF field" lines separated by ";" ("Symbol=" names
// the entry-name field). --batch converts every notepad without the wizard.
// Each notepad's result is printed as "<name>: <result>" at the end.
//   rvnotatnikikonw --db <n.fdb> --smgs2015 [--force] [--data <dir>]
// carries the SMGS notepad over to SMGS 2015 through its wizard (only when
// there are SMGS entries and no SMGS 2015 entry, unless --force); until the
// sheet printing's copier is there, fields are copied by their names.
#include "editor/model/HbProcessFactory.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvDokSkoroszyt.h"
#include "editor/model/uRvDocumentShtData.h"
#include "editor/notepads/uRvAppSzablonyKonwersjaKreator.h"
#include "editor/notepads/uRvAppSzablonyKonwersjaProcesy.h"
#include "editor/notepads/uRvDocSzablony.h"
#include "editor/notepads/uRvDocSMGS2015TemplatesConverter.h"
#include "editor/model/uRvDocSMGSToSMGS2015ConverterIntf.h"
#include "editor/model/uRvBufElem.h"
#include "editor/notepads/udmDane.h"
#include "editor/processes/uRvAppDataSetProcesses.h"
#include "framework/HbAppOptions.h"
#include "framework/HbClassLists.h"
#include "framework/HbADIntf.h"
#include "framework/uCommonObjRepoParams.h"
#include "framework/data/HbDataSetUtils.h"
#include "platform/console/Console.h"
#include "platform/db/MemTable.h"
#include "platform/di/Container.h"
#include "textui/App.h"
#include "textui/Drivers.h"
#include "textui/TvClipboard.h"
#include "textui/ListBoxData.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace {

// Returns the exit code itself, so a caller can end with "return Usage()". 2 stands for a wrong
// command line, 1 for a conversion that failed with an exception, 0 for the rest, including
// "nothing to convert".
int Usage()
{
    std::fputs("usage: rvnotatnikikonw --db <n.fdb> --folder <dir> --converted <dir> [--data <dir>] [--batch] "
               "--item \"<kind>|<name>|<data file>|<index file>|<mapping>\" ...\n",
               stderr);
    return 2;
}

// The processes by name, run over the caller's data.
class TRepozytorium : public TInterfacedObject, public virtual IProcesyRepozytorium {
public:
    HB_INTERFACED_OBJECT_METHODS
    std::map<QString, std::function<TRvProces*()>> Procesy;
    // Each call builds a new process from the stored factory, gives it the caller's data, runs it
    // and deletes it, so no state passes from one run to the next except through that data. An
    // unknown name is an error only when ARequired is set; otherwise the call does nothing.
    void Execute(const QString& AName, const IPtr<IInterface>& ACustomData, bool ARequired) override
    {
        auto it = Procesy.find(AName);
        if (it == Procesy.end()) {
            if (ARequired)
                throw Exception(QStringLiteral("Nie znaleziono procesu o nazwie: ") + AName);
            return;
        }
        // The factory hands over a raw pointer and this call owns it, so the process is freed even
        // when Execute throws. A factory must therefore return a new object every time.
        std::unique_ptr<TRvProces> p(it->second());
        p->SetCustomData(ACustomData);
        p->Execute();
    }
};

// Not owned: points at the data module that main holds inside its try block. The container's
// factory reads it at the time of each request, so it must be set before the first IDane is asked
// for.
IDane* gDane = nullptr;

// Fields of the same name, until the sheet printing registers its copier.
class TKopiaPolWgNazw : public TInterfacedObject, public virtual IRvDocSMGSToSMGS2015Converter {
public:
    HB_INTERFACED_OBJECT_METHODS
    void Convert(const TRvDokDane& ASource, TRvDokDane& ADest) override
    {
        // The destination's structure drives the copy: fields found only in the source are
        // dropped, and destination fields without a match keep what they had. With either
        // structure missing nothing is copied.
        TBufElemList* from = ASource.StructInfo();
        TBufElemList* to = ADest.StructInfo();
        if (!from || !to)
            return;
        for (int i = to->GetFirstNum(); i <= to->GetLastNum(); ++i) {
            const QString name = to->GetElem(i)->Nazwa;
            // Only a number above 0 counts as a match, so 0 is used to skip unnamed fields. The
            // two numbers are independent: if destination field 7 has the name of source field 3,
            // the text goes from 3 to 7.
            const int j = name.isEmpty() ? 0 : from->IndexOfFieldName(name);
            if (j > 0)
                ADest.SetStr(i, ASource.GetStr(j));
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Installed before the application object so that messages from its creation pass here too.
    // Everything kept goes to stderr, which leaves stdout to the results.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
        if (msg.startsWith(QLatin1String("numRowsAffected:")))
            return;
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
    });
    auto qtApp = tv::CreateTextModeApplication(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString db, folder, converted, data = QStringLiteral(RVNOTATNIKI_DATA_DIR);
    bool batch = false, smgs2015 = false, force = false;
    QStringList items;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // True when another argument follows. An option that needs a value but comes last matches
        // no branch and ends in the usage text.
        const bool v = i + 1 < args.size();
        if (a == u"--db" && v)
            db = args[++i];
        else if (a == u"--folder" && v)
            folder = args[++i];
        else if (a == u"--converted" && v)
            converted = args[++i];
        else if (a == u"--data" && v)
            data = args[++i];
        else if (a == u"--item" && v)
            items << args[++i];
        else if (a == u"--batch")
            batch = true;
        else if (a == u"--smgs2015")
            smgs2015 = true;
        else if (a == u"--force")
            force = true;
        else
            return Usage();
    }
    // The database is needed in both modes. The folders and at least one item are needed only for
    // the DBF conversion; with --smgs2015 they are accepted but not used.
    if (db.isEmpty() || (!smgs2015 && (folder.isEmpty() || converted.isEmpty() || items.isEmpty())))
        return Usage();

    qputenv("HB_APPDIR", QFile::encodeName(QFileInfo(data).absoluteFilePath()));
    HbAppOptionsInitialize();
    RegisterRvDocIntfTypes();
    RegisterRvDocOperationsTypes();
    RegisterRvDokDaneTypes();
    RegisterRvDocumentsListTypes();
    RegisterRvDocumentStructFactoryTypes();
    RegisterRvDocumentShtDataTypes();
    RegisterRvDokSkoroszytTypes();
    RegisterHbProcessFactoryTypes();
    RegisterRvAppSzablonyKonwersjaTypes();
    RegisterRvAppSzablonyKonwersjaKreatorTypes();
    RegisterListBoxDataTypes();
    PrepareObjRepoFileOptions(QDir(data).filePath(QStringLiteral("Parametry")), QStringLiteral("rv_root_config"));

    // Removed first so that the definition built from --db replaces any "LP" that is already
    // there.
    THbConnectionDefs::Instance().Remove(QStringLiteral("LP"));
    THbConnectionDefs::Instance().Add(QStringLiteral("LP"),
                                      {QStringLiteral("DriverId=FB"),
                                       QStringLiteral("Database=") + QFileInfo(db).absoluteFilePath(),
                                       QStringLiteral("CharacterSet=UTF8")});
    int rc = 0;
    // Collected inside the try block but declared outside it, so that the lines can be printed
    // after the text screen is closed.
    QStringList results;
    try {
        IPtr<TDaneIntf> dane(new TDaneIntf());
        gDane = dane.get();
        // The container is global and outlives the data module, so the factory goes through gDane
        // instead of capturing the local reference. Each path that finishes normally sets gDane
        // back to null before the module is released.
        GlobalContainer().RegisterFactory<IDane>([] { return IPtr<IDane>(gDane); });
        RegisterRvDocSzablonyTypes();
        GlobalContainer().RegisterType<IDocumentSave, TDocumentSingleToXmlWriter>();
        if (smgs2015) {
            RegisterRvDocSMGS2015TemplatesConverterTypes();
            // Has to be registered before the conversion runs, as the container supplies the field
            // copier by its interface.
            GlobalContainer().RegisterType<IRvDocSMGSToSMGS2015Converter, TKopiaPolWgNazw>();
            IPtr<IRvAppSMGS2015TemplatesConverter> c = ServiceLocator::GetService<IRvAppSMGS2015TemplatesConverter>();
            // With --force the check is not made at all. Having nothing to convert is a success,
            // so the exit code is 0.
            if (!force && !c->CanConvert()) {
                std::printf("Nic do konwersji.\n");
                gDane = nullptr;
                return 0;
            }
            tv::InitDrivers();
            auto* app = new tv::TApplication();
            // The screen has to be closed on both paths, application first and console second. The
            // exception is passed on only after that, so the outer handler writes its message to
            // an ordinary terminal.
            try {
                c->Execute(force);
            } catch (...) {
                app->Free();
                CloseConsole();
                throw;
            }
            app->Free();
            CloseConsole();
            // The results are read from the implementation's view model, since this code reaches
            // them through the class and not the interface. If the cast fails or there is no view
            // model, no result lines are printed.
            if (auto* impl = dynamic_cast<TRvAppSMGS2015TemplatesConverter*>(c.get()); impl && impl->ViewModel()) {
                TDataSet* ds = impl->ViewModel()->GetDataSet();
                for (ds->First(); !ds->Eof(); ds->Next())
                    results << ds->FieldByName(QStringLiteral("Nazwa"))->AsString() + QStringLiteral(": ") +
                                   ds->FieldByName(QStringLiteral("Wynik"))->AsString();
            }
            gDane = nullptr;
            for (const QString& r : results)
                std::printf("%s\n", r.toUtf8().constData());
            return 0;
        }

        // The one list that the reading, the wizard, the conversion and the final printout share.
        // The process data below keeps a plain pointer to it, so it is declared before them and
        // destroyed after them.
        TMemTable lista;
        RvSzablonyListaDefinicja(lista.FieldDefs());
        lista.CreateDataSet();

        IPtr<TRepozytorium> repo(new TRepozytorium);
        auto* info = new TRvProcesSzablonyOdczytListy();
        std::unique_ptr<TRvProcesSzablonyOdczytListy> odczyt(info);
        odczyt->SetFolder(folder);
        for (const QString& spec : items) {
            const QStringList p = spec.split(u'|');
            // Empty parts count, so "K|N|a.dbf||Symbol=KOD" has five parts and an empty index
            // file. A "|" inside the mapping would make six and is refused.
            if (p.size() != 5)
                return Usage();
            TRvSzablonInfoItem* it = odczyt->SzablonyInfo()->Add();
            it->SzablonId = p[0];
            it->Nazwa = p[1];
            it->NazwaPliku = p[2];
            it->NazwaPlikuIndeks = p[3];
            it->Rodzaj = nrRubryk;
            // each notepad its own conversion: notepads of one kind may map differently
            it->ProcesKonwersji = QStringLiteral("Konwertuj ") + p[0] + u' ' + p[1];
            // Empty pieces are skipped: "Symbol=KOD;Opis=OPIS;" gives two lines in spite of the
            // closing semicolon.
            const QStringList mapping = p[4].split(u';', Qt::SkipEmptyParts);
            // The mapping is captured by value because the factory runs long after this loop pass
            // has ended.
            repo->Procesy[it->ProcesKonwersji] = [mapping] {
                auto* k = new TRvProcesSzablonKonwertuj();
                k->PolaMapowanie()->AddStrings(mapping);
                return k;
            };
        }
        // Cannot clash with an item's process, whose name always goes on with a space after
        // "Konwertuj".
        repo->Procesy[QStringLiteral("Konwertuj")] = [converted, batch]() -> TRvProces* {
            // only the ticked notepads, then the list's conversion
            class TKonwertuj : public TRvProces {
            public:
                QString Converted;
                bool Batch = false;
                void Execute() override
                {
                    // In batch mode nobody has ticked anything, so the list stays whole. Otherwise
                    // the unticked rows leave the shared list, which also keeps them out of the
                    // printout: of three notepads with two ticked, two are converted and two lines
                    // printed.
                    if (!Batch) {
                        TRvAppDataSetRemoveRowsSelected usun;
                        usun.SetRemoveKind(rskUnselected);
                        usun.SetCustomData(GetCustomData());
                        usun.Execute();
                    }
                    TRvProcesSzablonyKonwertuj k;
                    k.SetConvertedFilesFolder(Converted);
                    k.SetCustomData(GetCustomData());
                    k.Execute();
                }
            };
            auto* k = new TKonwertuj();
            k->Converted = converted;
            k->Batch = batch;
            return k;
        };

        IPtr<IHbInterfaceContainer> dane2(new THbInterfaceContainer);
        // The inner cast names the interface through which the IInterface base is reached, as a
        // class may have more than one path to it. The same holds for the repository below.
        dane2->Add(IPtr<IInterface>(static_cast<IInterface*>(
            static_cast<IHbProcessDataDataSet*>(new THbProcessDataDataSet(&lista)))));
        dane2->Add(IPtr<IInterface>(static_cast<IInterface*>(static_cast<IProcesyRepozytorium*>(repo.get()))));
        const IPtr<IInterface> custom(static_cast<IInterface*>(dane2.get()));
        odczyt->SetCustomData(custom);
        // Comes before both branches, because the batch run and the wizard work on the rows of the
        // list.
        odczyt->Execute();

        if (batch) {
            repo->Execute(QStringLiteral("Konwertuj"), custom, true);
        } else {
            tv::InitDrivers();
            auto* app = new tv::TApplication();
            // EAbort ends the wizard quietly: the screen is closed, the rows are printed as they
            // stand and the exit code stays 0. Other exceptions close the screen and go on to the
            // outer handler, which makes it 1.
            try {
                TRvProcesKreatorKonwersjaSzablony kreator;
                kreator.SetCustomData(custom);
                kreator.Execute();
            } catch (const EAbort&) {
            } catch (...) {
                app->Free();
                CloseConsole();
                throw;
            }
            app->Free();
            CloseConsole();
        }
        // Walks the rows still in the list and puts the text of the entry count between the name
        // and the result, as "name: count: result".
        for (lista.First(); !lista.Eof(); lista.Next())
            results << lista.FieldByName(RvSzablonyListaPola::Nazwa)->AsString() + QStringLiteral(": ") +
                           RvSzablonIloscPozycjiText(lista.FieldByName(RvSzablonyListaPola::IloscPozycji)->AsInteger()) +
                           QStringLiteral(": ") + lista.FieldByName(RvSzablonyListaPola::Wynik)->AsString();
        gDane = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rvnotatnikikonw: %s\n", e.what());
        rc = 1;
    }
    for (const QString& r : results)
        std::printf("%s\n", r.toUtf8().constData());
    return rc;
}
