// The dictionaries module and the two services built on it, over a program
// folder of the test's own.

#include "DictionaryFixtures.h"

#include "documents/contract/udmSlowniki.h"
#include "platform/di/Container.h"

#include <gtest/gtest.h>

namespace {

// The column specs are in the form that TDictionaryFolder::Write splits at the colons. Pozycja
// names no size, so Write passes 0 for it.
const QStringList TypyFields = {QStringLiteral("Typ:ftString:30"), QStringLiteral("Nazwa:ftString:80"),
                                QStringLiteral("Pozycja:ftInteger")};

// The values and the row order matter to the tests below. Positions 17 and 11 are the two that
// pass "Pozycja > 10". The kinds ltR7 and ltR27 share the name "Wykaz", and ltR7 has to come first
// for the look-up by name to give it.
void WriteTypy(TDictionaryFolder& dir)
{
    dir.Write(QStringLiteral("DokumentyTypy"), TypyFields,
              {{Variant("ltLp"), Variant("List przewozowy krajowy"), Variant(1)},
               {Variant("ltCIM2006"), Variant("Załącznik"), Variant(7)},
               {Variant("ltR7"), Variant("Wykaz"), Variant(17)},
               {Variant("ltR27"), Variant("Wykaz"), Variant(11)}});
}

// Gives "ClassName: message" for an Exception thrown by f and a null string when f returns
// normally, so isEmpty() means that nothing was thrown. Other exception types pass through and
// fail the test.
QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message();
    }
    return QString();
}

TEST(Slowniki, EachDictionaryIsReadOnceAndCallersGetClonesOfIt)
{
    TDictionaryFolder dir;
    WriteTypy(dir);
    TdmSlowniki dm(dir.Path());
    TMemTable* first = dm.Przygotuj(QStringLiteral("DokumentyTypy"));
    // With the file deleted, a second read could not succeed, so the equal pointers below prove
    // that the table was kept. A failed delete would prove nothing, hence the ASSERT.
    ASSERT_TRUE(QFile::remove(dir.FileOf(QStringLiteral("DokumentyTypy"))));
    // read once: the file is gone and the same table still answers, by any case of its name
    EXPECT_EQ(dm.Przygotuj(QStringLiteral("DokumentyTypy")), first);
    EXPECT_EQ(dm.Przygotuj(QStringLiteral("dokumentytypy")), first);
    EXPECT_EQ(first->RecordCount(), 4);

    // a clone starts at the first row and filters on its own
    first->Last();
    // The source stands on its last row, ltR27, at this point. Reading ltLp from the clone shows
    // that the cursor position is not taken over.
    std::unique_ptr<TMemTable> clone = dm.GetClone(QStringLiteral("DokumentyTypy"));
    EXPECT_EQ(clone->FieldByName(QStringLiteral("Typ"))->AsString(), QStringLiteral("ltLp"));
    clone->SetFilter(QStringLiteral("Pozycja > 10"));
    clone->SetFiltered(true);
    // Of the positions 1, 7, 17 and 11 the filter keeps 17 and 11. The source still counts 4, so
    // the filter stayed with the clone.
    EXPECT_EQ(clone->RecordCount(), 2);
    EXPECT_EQ(first->RecordCount(), 4);
    TMemTable own;
    dm.Klonuj(QStringLiteral("DokumentyTypy"), &own);
    EXPECT_EQ(own.RecordCount(), 4);
    EXPECT_EQ(own.FieldByName(QStringLiteral("Pozycja"))->AsInteger(), 1);
    // Just the class name is checked, which leaves the wording of the message free to change.
    EXPECT_TRUE(MessageOf([&] { dm.Klonuj(QStringLiteral("DokumentyTypy"), nullptr); })
                    .startsWith(QStringLiteral("EArgumentNilException")));
}

TEST(Slowniki, UnknownNamesAndMissingFilesAddNothingSoALaterRequestReadsAgain)
{
    TDictionaryFolder dir;
    TdmSlowniki dm(dir.Path());
    // no master file yet
    EXPECT_FALSE(MessageOf([&] { dm.Przygotuj(QStringLiteral("DokumentyTypy")); }).isEmpty());
    // List writes the master entry without a table file, which separates an unknown name from a
    // known name that cannot be read.
    dir.List(QStringLiteral("DokumentyTypy"));
    EXPECT_EQ(MessageOf([&] { dm.Przygotuj(QStringLiteral("Brak")); }),
              QStringLiteral("Exception: Nieprawidłowy typ słownika: Brak"));
    // listed, but its file is missing
    EXPECT_FALSE(MessageOf([&] { dm.Przygotuj(QStringLiteral("DokumentyTypy")); }).isEmpty());
    // The name is already listed, so Write adds the table file and leaves the master as it is. The
    // same dm must now succeed, which it could not do had it remembered the earlier failures.
    WriteTypy(dir);
    TMemTable* t = nullptr;
    EXPECT_NO_THROW(t = dm.Przygotuj(QStringLiteral("DokumentyTypy")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->RecordCount(), 4);
}

// Stands in for the recognizer service and counts the Clear calls. The three reference methods are
// forwarded because the interface declares its own virtuals beside those of TInterfacedObject.
class TCountingRecognizers : public TInterfacedObject, public virtual IQDDocRecognizerService {
public:
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }
    void Add(const IPtr<IQDDocTypeRecognizer>&) override {}
    void Clear() override { ++cleared; }
    bool Recognize(TStream&, QString&, QString&) override { return false; }
    int cleared = 0;
};

TEST(Slowniki, DestructionClearsTheRecognizerService)
{
    auto* service = new TCountingRecognizers;
    // This reference keeps the object alive to the end of the test, so the raw pointer can still
    // be read after the module and the container have let go.
    IPtr<IQDDocRecognizerService> held(service);
    GlobalContainer().RegisterInstance<IQDDocRecognizerService>(held);
    {
        TDictionaryFolder dir;
        // Declared after dir and so destroyed before it: the module goes while its folder still
        // exists.
        TdmSlowniki dm(dir.Path());
        EXPECT_EQ(service->cleared, 0);
    }
    EXPECT_EQ(service->cleared, 1);
    // Takes the service out of the global container, both for the check below and so that later
    // tests do not find it.
    GlobalContainer().Clear();
    // without a service the module goes quietly
    TDictionaryFolder dir;
    EXPECT_NO_THROW({ TdmSlowniki dm(dir.Path()); });
}

TEST(DokumentyInfo, KindsIgnoreCaseNamesIgnoreOnlyAsciiCase)
{
    TDictionaryFolder dir;
    WriteTypy(dir);
    TdmSlowniki dm(dir.Path());
    TQDDokumentyInfo info(&dm);
    EXPECT_EQ(info.Nazwa(QStringLiteral("ltlp")), info.Nazwa(QStringLiteral("LTLP")));
    EXPECT_EQ(info.Nazwa(QStringLiteral("ltLp")), QStringLiteral("List przewozowy krajowy"));
    EXPECT_EQ(info.Pozycja(QStringLiteral("LTR7")), 17);
    EXPECT_EQ(MessageOf([&] { info.Nazwa(QStringLiteral("ltBrak")); }), QStringLiteral("EListError: Item not found"));
    EXPECT_EQ(MessageOf([&] { info.Pozycja(QStringLiteral("ltBrak")); }), QStringLiteral("EListError: Item not found"));

    // A found type comes back in upper case: the dictionary holds "ltLp" and Typ gives "LTLP".
    const struct {
        const char* name;
        bool found;
        const char* type;
    } cases[] = {
        {"LIST PRZEWOZOWY KRAJOWY", true, "LTLP"},
        {"zAłąCZNIK", true, "LTCIM2006"},  // the ASCII letters in any case
        {"załącznik", true, "LTCIM2006"},
        {"ZAŁĄCZNIK", false, ""},          // Ł and Ą must match exactly
        {"Wykaz", true, "LTR7"},           // two kinds share it: the first in the dictionary wins
        {"Wykaz ", false, ""},
    };
    for (const auto& c : cases) {
        // The old value shows that a miss overwrites the output with an empty string instead of
        // leaving it alone.
        QString type = QStringLiteral("stale");
        EXPECT_EQ(info.Typ(QString::fromUtf8(c.name), type), c.found) << c.name;
        EXPECT_EQ(type, QString::fromUtf8(c.type)) << c.name;
    }
}

TEST(DocumentIdToTypeAndFilter, IdsIgnoreCaseAndAnUnknownIdGivesEmptyValues)
{
    TDictionaryFolder dir;
    dir.Write(QStringLiteral("ShtTypyPlikow"),
              {QStringLiteral("IdDokumentu:ftString:30"), QStringLiteral("TypDokumentu:ftString:30"),
               QStringLiteral("FiltrNazwaKlasy:ftString:60")},
              {{Variant("LP"), Variant("ltLp"), Variant("TImportFilterShtToDataSet")},
               {Variant("R7"), Variant("ltR7"), Variant("TFiltrImportuWykazR7Sht")}});
    TdmSlowniki dm(dir.Path());
    TQDDocumentIdToTypeAndFilter table(&dm);
    QString filter, type;
    EXPECT_TRUE(table.Find(QStringLiteral("lp"), filter, type));
    EXPECT_EQ(filter, QStringLiteral("TImportFilterShtToDataSet"));
    EXPECT_EQ(type, QStringLiteral("ltLp"));
    // Both outputs still hold the values of the "lp" hit here, so finding them empty afterwards
    // proves that a failed Find clears them.
    EXPECT_FALSE(table.Find(QStringLiteral("CIM2006"), filter, type));
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_TRUE(type.isEmpty());
}

} // namespace
