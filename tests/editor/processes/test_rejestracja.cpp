// The class lists the repository editor offers, with their captions, and
// creation by stored class name.
#include "RvProcessTestEnv.h"

namespace {

// Returns the entries of one list in the registry's order. An entry is "ClassName=Caption", or the
// bare class name where no caption was given.
QStringList ListOf(const QString& AId)
{
    return SelectableClassRegistry().SelectedClass().GetClassList(AId)->SelectClassList();
}

}  // namespace

TEST(ClassLists, HoldTheClassesWithTheirCaptions)
{
    // Comparing whole lists pins the order, the captions and the number of entries. A class added
    // to this list, removed from it or moved within it needs the same change here.
    EXPECT_EQ(ListOf(RV_DOK_ITERATORY_POL_LIST_ID),
              (QStringList{"TRvDokIteratorGrupy=Pola grupy - rosnący", "TRvDokIteratorGrupyMalejacy=Pola grupy - malejący",
                           "TRvDokIteratorPola=Pojedyncze pole dokumentu",
                           "TRvDokIteratorOstatniaWartosc=Ostatnie pole grupy z wartością",
                           "TRvDokIteratorDokumentyGrupa=Pola grupy w skoroszycie",
                           "TRvDokIteratorDokumenty=Dokumenty w skoroszycie"}));
    // The part before "=" is the class name as trees store it, for instance in IteratorClassName
    // or ProcesClassName, while the part after it is only shown. Changing a caption leaves stored
    // trees readable; renaming a class does not.
    EXPECT_EQ(ListOf(RV_DOK_KALKULATORY_INDEKSU_LIST_ID),
              (QStringList{"TRvDokIndeksKalkulatorDokument=Indeks pola dokumentu",
                           "TRvDokIndeksKalkulatorIterator=Indeks iteratora",
                           "TRvDokIndeksKalkulatorSearch=Indeks wyliczany"}));
    // Entries with and without a caption stand side by side here. The first seven are bare class
    // names, so code that splits an entry has to cope with a missing "=".
    EXPECT_EQ(ListOf(RV_DOK_PROCESY_WARUNKI_LIST_ID),
              (QStringList{"TRvDokProcesWarunekPoleZawieraDane", "TRvDokProcesWarunekWartoscPolaInt",
                           "TRvDokProcesWarunekWartoscPolaCurr", "TRvDokProcesWarunekCheckBox",
                           "TRvDokProcesWarunekNumerWagonu", "TRvDokProcesWarunekListaWartosci",
                           "TRvDokProcesWarunekAutoEdycjaTryb", "TRvDokProcesWarunekGrupa=Grupa warunków",
                           "TRvDokProcesWarunekDataSetNotEmpty=Zbiór danych jest pusty",
                           "TRvDokProcesWarunekWyrazenieZmianaWartosci=Wyrażenie - zmiana wartości",
                           "TRvDokWarunekDyspozycjaGenerowanieWgTowarow=Generowanie - dyspozycja - grupuj wg towarów",
                           "TRvDokR27WagonyLiczDlugosci=R27 - obliczaj długości wagonów",
                           "TRvDokR27OpcjeNumerujWykazy=R27 - numeruj wykazy",
                           "TRvDokR27OpcjeSygnaturaPKP=R27 - sygnatura PKP",
                           "TRvDokR27OpcjeMaksymalnaIloscWagonow=R27 - maksymalna ilość wagonów"}));
    // These captions contain "=" themselves: "TRvDokIteratorImportuPozycjeDokumenty=Import =>
    // dokumenty" has to be cut at the first "=", which leaves "Import => dokumenty" as the
    // caption.
    EXPECT_EQ(ListOf(RV_DOK_ITERATORY_IMPORTU_LIST_ID),
              (QStringList{"TRvDokIteratorImportuPozycjeGrupy=Import => pozycje grupy",
                           "TRvDokIteratorImportuPozycjeGrupyWpisane=Import => pola grupy istniejących dokumentów",
                           "TRvDokIteratorImportuPozycjeDokumenty=Import => dokumenty",
                           "TRvDokDyspozycjaIteratorGenerowania=Import => pola grupy od nowego dokumentu"}));
    EXPECT_EQ(ListOf(RV_DOK_WARTOSCI_LIST_ID),
              (QStringList{"TRvDokWartoscPola=Wartość pola", "TRvDokWartoscLiczba=Wartość pola - liczba całkowita",
                           "TRvDokWartoscLista=Lista pól - łańcuch", "TRvDokWartoscGrupy=Grupa pól - łańcuch",
                           "TRvDokWartoscGrupyLista=Grupa pól - lista",
                           "TRvDokLiczbaSkrajnaGrupy=Grupa pól - liczba skrajna",
                           "TRvDokWartoscDokumentIndeks=Wartość - indeks dokumentu",
                           "TRvDokLPZalUTIMasaNettoTowaru=Załącznik UTI - masa netto towaru wagonu"}));
    // Neither writer has a caption, and their base TRvDataToDocWriterBase must stay out of the
    // list; the exact comparison would show it.
    EXPECT_EQ(ListOf(RV_DATA_TO_DOC_WRITER_ID),
              (QStringList{"TRvDataToDocWriterXMLExpr", "TRvDataToDocWriterDataSetExpr"}));
    EXPECT_EQ(ListOf(RV_DATA_FROM_DOC_READER_ID), (QStringList{"TRvDataFromDocReaderDataSet"}));
    // This list is checked by membership, unlike the ones above: further processes or another
    // order pass, but a changed caption fails because the whole entry has to match.
    const QStringList processes = ListOf(RV_PROCESY_LIST_ID);
    // The literals hold Polish letters, so they are read as UTF-8. Reading them as Latin-1, which
    // is enough for the plain class names further down, would break the comparison.
    for (const char* line : {"TRvDokR2XZapiszNastepnyNumer=Dokument R2X - zapis następnego numeru",
                             "TRvProcesGenerujWyjatek=Generuj wyjątek", "TRvDokUstawDanePola=Dokument - ustaw dane pola",
                             "TRvDokProcesyGrupa=Grupa procesów", "TRvDokProcesyRepozytorium=Proces - repozytorium procesów",
                             "TRvDokSumatorInt", "TRvDokSumatorIntMulti", "TRvDokSumatorMasyUTIInt", "TRvDokSumatorCurrency",
                             "TRvDokSumatorCurrencyAutoFormat", "TRvDokSumatorMinIloscCyfr", "TRvDokSumatorPol",
                             "TRvDokKalkulatorMasPrzyborow", "TRvDokGeneratorWyrazen",
                             "TRvAppDataSetPrepareProcess=DataSet - Preparacja",
                             "TRvAppDataSetContainerBuildProcess=DataSet - Utworzenie kontenera",
                             "TRvAppDataSetContainerPrepareProcess=DataSet - Preparacja kontenera repozytorium",
                             "TRvAppDataSetActivateProcess=DataSet - Wybór aktywnego",
                             "TRvAppDataSetListClear=DataSet - czyszczenie listy",
                             "TRvAppDataSetToExpressionDataSource=DataSet - utworzenie ExpressionDataSource",
                             "TRvAppDataSetRemoveRowsSelected=DataSet - usunięcie wierszy zaznaczonych",
                             "TRvAppDataSetReadFromFileList=DataSet - odczyt listy zbiorów danych z plików",
                             "TRvDokProcesImport=Import danych do dokumentu", "TRvDokProcesDokumentNastepny=Dokument->Następny",
                             "TRvDokProcesDaneZWyrazenia=Wyrażenie=>Dokument",
                             "TRvDokToDataSet=Pola dokumentu => DataSet", "TProcessDataSetRowsModify=DataSet - modyfikator",
                             "TRvTemplateToDocWrite=DataSet - wpisanie danych do pól dokumentu",
                             "TRvDokProcesUtworzDokument=Utworzenie generowanego dokumentu",
                             "TRvDokProcesDokumentPoGenerowaniu=Finalizacja generowania"})
        EXPECT_TRUE(processes.contains(QString::fromUtf8(line))) << line;
    // the executor is streamable but not offered; abstract bases are neither
    EXPECT_FALSE(processes.join(u',').contains(QLatin1String("TRvDokProcesWykonawca")));
    // The class is found by name although the list does not offer it, so registering a class for
    // streaming and offering it for choice are separate steps. A tree that already names the
    // executor can still be read.
    EXPECT_NE(FindClass(QStringLiteral("TRvDokProcesWykonawca")), nullptr);
    // The lookup by name must give null for these, so a stored tree that names a base cannot get
    // an object of it. Registering one of them by mistake fails here with its name in the message.
    for (const char* base : {"TRvDokProcesAutoModyfikator", "TRvDokSumator", "TRvDokCustomIteratorPol",
                             "TRvDokProcesWarunek", "TRvDokModyfikatorLiczbowy", "TRvDokCustomIteratorImportu",
                             "TRvDataToDocWriterBase", "TRvDokWartosci", "TRvDataFromDocReader"})
        EXPECT_EQ(FindClass(QString::fromLatin1(base)), nullptr) << base;
}

TEST(ClassLists, RepositoryCreatesTheAutomaticEditNode)
{
    // The second argument is the class the new object has to descend from. The object belongs to
    // the caller, hence the delete.
    TObject* o = TClassRegistry::Instance().CreateObject(QStringLiteral("TRvDokEdycjaAuto"), THbPersistentProcess::StaticClass());
    ASSERT_NE(o, nullptr);
    delete o;
    // The name itself is known, since the iterator list above holds it. What fails is the required
    // base: an iterator is no TRvProces, and the error is a cast error, not a null result.
    EXPECT_THROW(TClassRegistry::Instance().CreateObject(QStringLiteral("TRvDokIteratorGrupy"), TRvProces::StaticClass()),
                 EInvalidCast);
}
