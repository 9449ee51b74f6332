// The options model: registrations, stored rules, margins, passwords, copies,
// paths, and the options file read back.

#include "OptionsTestEnv.h"

#include "framework/HbExcept.h"
#include "framework/HbXMLSerializerOXml.h"
#include "printprog/shell/options/uQDOpcjeXml.h"

#include <QProcess>
#include <pugixml.hpp>

namespace {

// Checks the options object from three sides: directly through its members, by dotted property
// paths through the registry, and through its XML text. Most tests of the text serialize an
// object, parse the result and look for elements by path; the round trips write the text to a file
// in the test's folder and load it into a second object. What is left out of the text matters as
// much as what is in it, because an omitted option takes its default on loading. The password
// tests rely on the coder that the shared set-up registers.
pugi::xml_document Parse(const QByteArray& text)
{
    pugi::xml_document doc;
    // Text that cannot be parsed marks the test as failed but does not stop it; the lookups that
    // follow then work on what was parsed.
    EXPECT_TRUE(doc.load_buffer(text.constData(), size_t(text.size())));
    return doc;
}

// The element of a path ("LP.DrukWszystkieKopie") below the document element.
pugi::xml_node Element(const pugi::xml_document& doc, const QString& path)
{
    pugi::xml_node n = doc.document_element();
    // In pugixml a child of an empty node is again an empty node, so a path may break off at any
    // part, and the result simply tests as false. The node points into the document, which has to
    // outlive it.
    for (const QString& part : path.split(QLatin1Char('.')))
        n = n.child(part.toUtf8().constData());
    return n;
}

QString XmlOf(const TQDOpcje& o)
{
    return QString::fromUtf8(QDOpcjeXmlTekst(&o));
}

} // namespace

using QDOpcjeModel = OptionsTest;

TEST_F(QDOpcjeModel, ObjectPropertiesHoldTheirClasses)
{
    // The class names are pinned because they also appear in the file, as the type attribute of an
    // element; several properties share one class or have a class whose name differs from their
    // own.
    const struct {
        const char* property;
        const char* cls;
    } rows[] = {
        {"Ogolne", "TQDOpcjeOgolne"},
        {"DrukIloscKopii", "TQDIloscKopiiColl"},
        {"LPZalacznikUTI", "TQDOpcjeLPZalacznikUTI"},
        {"CIMWykazWagonow", "TQDOpcjeCIM2006WykazWagonow"},
        {"CIMSMGSWykazWagonow", "TQDOpcjeListCIMSMGSWykazWagonow"},
        {"SILVAList", "TQDOpcjeDrukWszystkieKopie"},
        {"CDCargoList", "TQDOpcjeCDCargoList"},
        {"TranschemList", "TQDOpcjeListEgzemplarzeSumy"},
        {"CapTrainZalacznik", "TQDOpcjeWagonySumy"},
        {"PMTZalacznik", "TQDOpcjeListPMTZalacznik"},
        {"TranschemZalacznik", "TQDOpcjeListTranschemZalacznik"},
        {"CIECHZalacznik", "TQDOpcjeListCIECHCargoZalacznik"},
        {"EccoRailZalacznik", "TQDOpcjeListECCORailZalacznik"},
        {"DocumentsAttachments.PdfOptions", "TQDOptionsAttachmentsPdf"},
        {"Mail", "TQDOpcjeMail"},
        {"Mail.OpcjeSMTP", "THbSendMailClientOptions"},
        {"WeightImportData", "TQDOptionsWeightImportData"},
    };
    TQDOpcje o;
    for (const auto& r : rows) {
        // The result pairs the last property of the path with the object that holds it: for
        // "Mail.OpcjeSMTP" that is the Mail object, not the options.
        const TQDOpcjaSciezka s = QDOpcjaZnajdz(&o, QString::fromLatin1(r.property));
        // Stops the test for a property that is no object, since the next line reads it as one.
        ASSERT_EQ(s.Wlasciwosc->Type->Kind, tkClass) << r.property;
        EXPECT_EQ(s.Wlasciwosc->GetObject(s.Obiekt)->ClassName(), QString::fromLatin1(r.cls)) << r.property;
    }
    EXPECT_EQ(FindClass(QStringLiteral("TQDOpcjeKolPremZalacznik")), TQDOpcjeKolPremZalacznik::StaticClass());
    // The two option classes have different parents, which decides what they inherit, so both are
    // fixed here.
    EXPECT_EQ(TQDOpcjeLP::StaticClass()->Parent(), THbPersistent::StaticClass());
    EXPECT_EQ(TQDOpcjeSMGS::StaticClass()->Parent(), TQDOpcjeBase::StaticClass());
}

TEST_F(QDOpcjeModel, FreshObjectWritesTheAlwaysWrittenOptionsOnly)
{
    TQDOpcje o;
    const pugi::xml_document doc = Parse(QDOpcjeXmlTekst(&o));
    EXPECT_STREQ(doc.document_element().name(), "TQDOpcje");
    // These are written even at their default value, so their elements are present in the file of
    // an untouched object.
    for (const char* path :
         {"DrukCzcionkiPogrubione", "EksportBMPRozdzielczosc", "EksportBMPMonochrom", "EksportBMPJakoscJPG",
          "KodowanieZnakiPl", "KodowanieZestaw1", "KodowanieZestaw2", "CIMNrWagonuFormat", "R16DrukRodzaj",
          "R16DrukDwieKopieNaA4", "R27DrukujIloscWagonow", "R27DrukujIloscWagonowProznych",
          "R27DrukujIloscWagonowLadownych", "R27ObslugiRozszerzone", "ZalDoLPMarginesGorny", "CDCargoList.DrukWszystkieKopie",
          "PMTZalacznik.MarginesGorny", "PMTZalacznik.MarginesLewy", "NalepkaCDCargo.DrukArkusz",
          "NalepkaCDCargo.DrukDwieKopieNaA4", "Mail.Rodzaj", "Export.PDFUseSynopse",
          "ELPConnection.BehalfOfOrganizationalUnit", "ELPConnection.CredentialsKind", "ELPConnection.Forwarder",
          "ELPTransfer.ExportCorrectChars", "NetworkConnection.ProxyPort", "Ogolne.UILanguage"})
        EXPECT_TRUE(Element(doc, QString::fromLatin1(path))) << path;
    // These are left out while they hold their default. The check is also met when the whole
    // parent element is missing, as a path is followed part by part.
    for (const char* path :
         {"FormatDomyslnyEksport", "FormatDomyslnyWysylka", "DrukDrukarkaDomyslna", "DrukDrukarkaWybrana", "FolderDomyslny",
          "CIMDrukLiczbaCedul", "CIMNrWagonuUzytkownika", "R7SumaDlugosc", "ZalDoLPSumaOsi", "Ogolne.Ustawienia",
          "LP.DrukWszystkieKopie", "LP.FormularzOpisyPlik", "CDCargoPLList.DrukWszystkieKopie",
          "WykazR2x.PlikiGraficznePlain", "WykazR2x.DocId", "CIMWykazWagonow.FormularzOpisyPlikFaktyczny",
          "DocumentsAttachments.PdfOptions.PageFormat", "ELPTransfer.ImportCommodityDefault"})
        EXPECT_FALSE(Element(doc, QString::fromLatin1(path))) << path;
    // Enumerations are stored by name, unlike the ordinals of the old ini, so renaming a value
    // would break the reading of existing files.
    EXPECT_EQ(Element(doc, QStringLiteral("KodowanieZnakiPl")).text().as_string(), std::string("szLatin2"));
    EXPECT_EQ(Element(doc, QStringLiteral("Mail.Rodzaj")).text().as_string(), std::string("mkMAPI"));
}

TEST_F(QDOpcjeModel, DefaultFormatsAreStoredOnlyWhenChanged)
{
    TQDOpcje o;
    o.FormatDomyslnyEksport = QStringLiteral("feXLS");
    // The parsed document is a temporary that lives to the end of the expression, just long enough
    // for the node to be tested.
    EXPECT_TRUE(Element(Parse(QDOpcjeXmlTekst(&o)), QStringLiteral("FormatDomyslnyEksport")));
    EXPECT_FALSE(Element(Parse(QDOpcjeXmlTekst(&o)), QStringLiteral("FormatDomyslnyWysylka")));
    // "fePDF" is the default, so setting it again makes the element disappear: the rule compares
    // values and does not remember that the option was changed.
    o.FormatDomyslnyEksport = QStringLiteral("fePDF");
    EXPECT_FALSE(Element(Parse(QDOpcjeXmlTekst(&o)), QStringLiteral("FormatDomyslnyEksport")));
}

TEST_F(QDOpcjeModel, MarginsRefuseValuesOutOfRangeAndKeepTheirValue)
{
    // The options count in tenths of a millimetre: 160 stands for the 16 mm in the message, and
    // 200 for the 20 mm.
    const QString m16 = QStringLiteral("Wartość marginesu musi być z przedziału od 0 do 16 mm");
    const QString m20 = QStringLiteral("Wartość marginesu musi być z przedziału od 0 do 20 mm");
    const struct {
        const char* path;
        double value;
        QString error;  // empty: accepted
    } rows[] = {
        {"ZalDoLPMarginesGorny", 100, {}},
        {"ZalDoLPMarginesGorny", 160, {}},
        {"ZalDoLPMarginesGorny", 161, m16},
        {"ZalDoLPMarginesGorny", -1, m16},
        {"ZalDoLPMarginesLewy", 200, {}},
        {"ZalDoLPMarginesLewy", 200.5, m20},
        {"LPZalacznikUTI.MarginesGorny", 160.5, m16},
        {"LPZalacznikUTI.MarginesLewy", -0.1, m20},
        {"PMTZalacznik.MarginesGorny", 160, {}},
        {"PMTZalacznik.MarginesGorny", 161, m16},
        {"PMTZalacznik.MarginesLewy", 201, m20},
    };
    // A new object for each row, so that a value accepted in one row cannot pass for the kept
    // value of the next.
    for (const auto& r : rows) {
        TQDOpcje o;
        // Read before the attempt, so the table need not repeat the default of each margin.
        const double before = QDOpcjaWartosc(&o, QString::fromLatin1(r.path)).ToDouble();
        if (r.error.isEmpty()) {
            // Setting by path has to go through the same range check as the setter, because the
            // file and the dialog may not bring in a value the setter refuses.
            QDOpcjaUstaw(&o, QString::fromLatin1(r.path), Variant(r.value));
            EXPECT_EQ(QDOpcjaWartosc(&o, QString::fromLatin1(r.path)).ToDouble(), r.value) << r.path;
            continue;
        }
        try {
            QDOpcjaUstaw(&o, QString::fromLatin1(r.path), Variant(r.value));
            ADD_FAILURE() << r.path << " accepted " << r.value;
        } catch (const HbException& e) {
            EXPECT_EQ(e.Message(), r.error) << r.path;
        }
        // The check comes before the change: after the exception the old margin is still there,
        // not a clipped one.
        EXPECT_EQ(QDOpcjaWartosc(&o, QString::fromLatin1(r.path)).ToDouble(), before) << r.path;
    }
}

TEST_F(QDOpcjeModel, WagonSumsWriteOnlyDeviationsFromTheirDefaults)
{
    // The constructor's set names the sums that are on by default. An element is written only for
    // a sum that differs from this set, so a changed set would also change the meaning of files in
    // which the sum is left out.
    TQDOpcjeWagonySumy sumy({owsNetto, owsTara, owsBrutto});
    // Serializes the object on its own and returns the names of its direct child elements in file
    // order; an empty list means that nothing deviates.
    auto elements = [](const TObject* o) {
        QStringList names;
        const pugi::xml_document doc = Parse(THbXMLSerializerCore::ObjectSerializeToString(o).toUtf8());
        for (pugi::xml_node c : doc.document_element().children())
            names << QString::fromUtf8(c.name());
        return names;
    };
    EXPECT_EQ(elements(&sumy), QStringList());
    sumy.SumaOsie = true;
    EXPECT_EQ(elements(&sumy), QStringList{QStringLiteral("SumaOsie")});

    TQDOpcje o;
    // Here the axle sum is on by default, so the same property is written when it is false, the
    // reverse of the object above.
    EXPECT_TRUE(o.CapTrainZalacznik()->SumaOsie);
    EXPECT_EQ(elements(o.CapTrainZalacznik()), QStringList());
    o.CapTrainZalacznik()->SumaOsie = false;
    EXPECT_EQ(elements(o.CapTrainZalacznik()), QStringList{QStringLiteral("SumaOsie")});
    EXPECT_FALSE(o.LTEZalacznik()->SumaOsie);
    EXPECT_TRUE(o.PMTZalacznik()->SumaMasaBrutto);
    EXPECT_FALSE(o.PMTZalacznik()->SumaIloscWagonow);
}

TEST_F(QDOpcjeModel, PasswordsKeepTheirEncodedFormThroughTheFile)
{
    TQDOpcje o;
    o.ELPConnection()->SetServerPassword(QStringLiteral("Tajne-hasło"));
    o.NetworkConnection()->SetProxyPassword(QStringLiteral("proxy!"));
    o.Mail()->OpcjeSMTP()->SetUserPassword(QStringLiteral("smtp-sekret"));
    // ServerPassword gives back the encoded text, although its setter takes a clear one; the clear
    // text comes from ServerPasswordPlain.
    const QString encoded = o.ELPConnection()->ServerPassword();
    EXPECT_NE(encoded, QStringLiteral("Tajne-hasło"));
    EXPECT_EQ(o.ELPConnection()->ServerPasswordPlain(), QStringLiteral("Tajne-hasło"));

    // assigning the held encoded text changes nothing
    o.ELPConnection()->SetServerPassword(encoded);
    // Otherwise a value read from ServerPassword and assigned back would be encoded a second time.
    EXPECT_EQ(o.ELPConnection()->ServerPasswordEncoded(), encoded);

    const QByteArray text = QDOpcjeXmlTekst(&o);
    // The search uses the plain ASCII part of the password, so the result does not hang on how the
    // file encodes "ł".
    EXPECT_FALSE(text.contains("Tajne")) << "a clear password in the file";
    EXPECT_FALSE(text.contains("proxy!"));
    EXPECT_FALSE(text.contains("smtp-sekret"));
    const pugi::xml_document doc = Parse(text);
    // The file carries the encoded text in two elements. Loading sets both in turn, which works
    // because a setter given the held encoded text leaves it alone.
    EXPECT_EQ(QString::fromUtf8(Element(doc, QStringLiteral("ELPConnection.ServerPassword")).text().as_string()), encoded);
    EXPECT_EQ(QString::fromUtf8(Element(doc, QStringLiteral("ELPConnection.ServerPasswordEncoded")).text().as_string()),
              encoded);

    Write(Path(QStringLiteral("a.xml")), text);
    TQDOpcje back;
    QDOpcjeWczytajXml(&back, Path(QStringLiteral("a.xml")));
    EXPECT_EQ(back.ELPConnection()->ServerPasswordEncoded(), encoded);
    EXPECT_EQ(back.ELPConnection()->ServerPasswordPlain(), QStringLiteral("Tajne-hasło"));
    EXPECT_EQ(back.NetworkConnection()->ProxyPasswordPlain(), QStringLiteral("proxy!"));
    // For the mail client it is UserPassword that returns the clear text, unlike ServerPassword
    // above.
    EXPECT_EQ(back.Mail()->OpcjeSMTP()->UserPassword(), QStringLiteral("smtp-sekret"));
}

TEST_F(QDOpcjeModel, CopiesPerDocumentKind)
{
    TQDOpcje o;
    // The new item belongs to the collection and starts with one copy.
    TQDIloscKopiiItem* i = o.DrukIloscKopii()->Add();
    EXPECT_EQ(i->Ilosc, 1);
    i->Dokument = QStringLiteral("ltLp");
    i->Ilosc = 3;
    // Kinds are found regardless of letter case, and a kind without an item counts as one copy.
    EXPECT_EQ(o.IloscKopii(QStringLiteral("LTLP")), 3);
    EXPECT_EQ(o.IloscKopii(QStringLiteral("ltR27")), 1);

    Write(Path(QStringLiteral("k.xml")), QDOpcjeXmlTekst(&o));
    TQDOpcje back;
    // An item present before loading must be gone afterwards: the list in the file replaces the
    // held one and is not appended to it.
    back.DrukIloscKopii()->Add()->Dokument = QStringLiteral("ltStare");
    QDOpcjeWczytajXml(&back, Path(QStringLiteral("k.xml")));
    ASSERT_EQ(back.DrukIloscKopii()->Count(), 1);
    EXPECT_EQ(back.IloscKopii(QStringLiteral("ltlp")), 3);
}

TEST_F(QDOpcjeModel, GraphicFilesRoundTripThroughTheirBase64Form)
{
    // Each row tries another danger: a line break inside the text, letters outside ASCII, letters
    // outside Windows-1250, and a length at which Base64 is often folded (200 bytes give at least
    // 268 characters).
    const struct {
        const char* name;
        QString plain;
    } rows[] = {
        {"two lines", QStringLiteral("1=C:\\Grafika\\kopia1.bmp\r\n0=%APP_PROFILE%\\wzor.bmp")},
        {"Polish letters", QStringLiteral("1=żółć.png")},
        {"letters Windows-1250 lacks", QStringLiteral("1=Москва.png\r\n2=北京.png")},
        {"long", QString(200, QLatin1Char('x'))},
    };
    for (const auto& r : rows) {
        TQDOpcje o;
        o.WykazR2x()->PlikiGraficznePlain = r.plain;
        Write(Path(QStringLiteral("g.xml")), QDOpcjeXmlTekst(&o));
        const QByteArray text = Read(Path(QStringLiteral("g.xml")));
        // The clear list is never stored under its own name; the file carries the Base64 property,
        // and loading that one fills the clear list again.
        EXPECT_FALSE(text.contains("PlikiGraficznePlain")) << r.name;
        TQDOpcje back;
        QDOpcjeWczytajXml(&back, Path(QStringLiteral("g.xml")));
        EXPECT_EQ(back.WykazR2x()->PlikiGraficznePlain, r.plain) << r.name;
    }
    // the form older versions wrote: Base64 of Windows-1250 bytes
    TQDOpcje o;
    // In Windows-1250 the four bytes are "żółć". The reader must accept them although they are not
    // valid UTF-8.
    o.WykazR2x()->SetPlikiGraficzne(QString::fromLatin1(QByteArray("1=\xbf\xf3\xb3\xe6.png").toBase64()));
    EXPECT_EQ(o.WykazR2x()->PlikiGraficznePlain, QStringLiteral("1=żółć.png"));
    // Text that fits Windows-1250 is given back in that same old form, so the value does not
    // change by being loaded.
    EXPECT_EQ(o.WykazR2x()->PlikiGraficzne(), QString::fromLatin1(QByteArray("1=\xbf\xf3\xb3\xe6.png").toBase64()));
}

TEST_F(QDOpcjeModel, AssigningCopiesValuesIntoTheHeldObjects)
{
    TQDOpcje a, b;
    a.ZalDoLPSumaOsi = false;
    a.LP()->DrukTylyStron = false;
    a.CapTrainZalacznik()->SumaOsie = false;
    a.DocumentsAttachments()->PdfOptions()->Resolution = 150;
    a.PMTZalacznik()->SetMarginesGorny(120);
    a.DrukIloscKopii()->Add()->Dokument = QStringLiteral("ltR27");
    // The addresses are noted before the copy. Code that holds a pointer to a nested object must
    // find it valid after Assign, and the two options must not end up sharing one object.
    TQDOpcjeLP* heldLP = b.LP();
    TQDOptionsAttachmentsPdf* heldPdf = b.DocumentsAttachments()->PdfOptions();
    THbSendMailClientOptions* heldSmtp = b.Mail()->OpcjeSMTP();
    a.Mail()->Rodzaj = mkSMTP;
    a.Mail()->OpcjeSMTP()->SetHost(QStringLiteral("smtp.example.pl"));

    b.Assign(&a);
    EXPECT_EQ(b.LP(), heldLP);
    EXPECT_EQ(b.DocumentsAttachments()->PdfOptions(), heldPdf);
    EXPECT_EQ(b.Mail()->OpcjeSMTP(), heldSmtp);
    EXPECT_EQ(b.Mail()->Rodzaj, mkSMTP);
    EXPECT_EQ(b.Mail()->OpcjeSMTP()->Host(), QStringLiteral("smtp.example.pl"));
    EXPECT_FALSE(b.ZalDoLPSumaOsi);
    EXPECT_FALSE(b.LP()->DrukTylyStron);
    EXPECT_FALSE(b.CapTrainZalacznik()->SumaOsie);
    EXPECT_EQ(b.DocumentsAttachments()->PdfOptions()->Resolution, 150);
    EXPECT_EQ(b.PMTZalacznik()->MarginesGorny(), 120);
    EXPECT_EQ(b.DrukIloscKopii()->Count(), 1);
    // Comparing the whole texts also covers the written options that are not checked one by one
    // above.
    EXPECT_EQ(QDOpcjeXmlTekst(&a), QDOpcjeXmlTekst(&b));

    // through the registry: the held object stays, the values come over
    TQDOpcjeLP other;
    other.DrukWszystkieKopie = false;
    const PropertyInfo* lp = TQDOpcje::StaticClass()->FindProperty(QStringLiteral("LP"));
    // SetObject has to copy, not store the pointer: "other" is a local variable and is destroyed
    // before b.
    lp->SetObject(&b, &other);
    EXPECT_EQ(b.LP(), heldLP);
    EXPECT_FALSE(b.LP()->DrukWszystkieKopie);
    // Copying an object onto itself has no check of its own; it must merely come through without
    // an exception.
    b.LP()->AssignValues(b.LP());

    // another class: the platform's conversion error
    EXPECT_THROW(b.SMGS()->Assign(b.CIMSMGS()), EConvertError);
    EXPECT_THROW(b.LP()->Assign(b.CTL()), EConvertError);
}

TEST_F(QDOpcjeModel, PathsIgnoreLetterCase)
{
    TQDOpcje o;
    // The path spells CapTrainList and the accessor is CaptrainList; both reach the same object.
    QDOpcjaUstaw(&o, QStringLiteral("CapTrainList.DrukWszystkieKopie"), Variant(false));
    EXPECT_FALSE(o.CaptrainList()->DrukWszystkieKopie);
    // The text form depends on the type: a number in digits, an enumeration by its name, a Boolean
    // as "True" or "False", a string as it stands.
    EXPECT_EQ(QDOpcjaTekst(&o, QStringLiteral("DocumentsAttachments.PrepareTimeOut")), QStringLiteral("120"));
    EXPECT_EQ(QDOpcjaTekst(&o, QStringLiteral("kodowaniezestaw1")), QStringLiteral("lgCirilic"));
    EXPECT_EQ(QDOpcjaTekst(&o, QStringLiteral("PMTZalacznik.SumaOsie")), QStringLiteral("False"));
    EXPECT_EQ(QDOpcjaTekst(&o, QStringLiteral("WykazR2x.DocId")), QStringLiteral("R27"));
    // Among the refused paths are an unknown name at the first and at the second level, and a path
    // that goes on past a value that is not an object.
    for (const char* bad : {"Nieznana", "LP.Nieznana", "KodowanieZnakiPl.X", ""})
        EXPECT_THROW(QDOpcjaZnajdz(&o, QString::fromLatin1(bad)), EPropertyError) << bad;
}

TEST_F(QDOpcjeModel, PrinterNameAndIndex)
{
    TQDOpcje o;
    o.DrukDrukarkaWybrana = QStringLiteral("HP");
    // The system's default printer is in force until DrukDrukarkaDomyslna is 1, so the chosen name
    // is kept but not reported, and the index is -1.
    EXPECT_EQ(o.DrukDrukarkaNazwa(), QString());
    EXPECT_EQ(o.DrukDrukarkaIndex(), -1);
    o.DrukDrukarkaDomyslna = 1;
    EXPECT_EQ(o.DrukDrukarkaNazwa(), QStringLiteral("HP"));
    EXPECT_EQ(o.DrukDrukarkaIndex(), -1);  // no printer list
    // The index counts from zero in the list the function returns: "HP" is second, hence 1. A name
    // missing from the list gives -1, as below.
    o.SetPrinterListFunc([] { return QStringList{QStringLiteral("PDF"), QStringLiteral("HP")}; });
    EXPECT_EQ(o.DrukDrukarkaIndex(), 1);
    o.DrukDrukarkaWybrana = QStringLiteral("Brak");
    EXPECT_EQ(o.DrukDrukarkaIndex(), -1);
}

TEST_F(QDOpcjeModel, FileReadsBackToTheSameOptionsAndPassesXmllint)
{
    TQDOpcje o;
    // The values are of different kinds and lie off their defaults; the printer name holds the
    // characters XML has to escape.
    o.DrukDrukarkaDomyslna = 1;
    o.DrukDrukarkaWybrana = QStringLiteral("Drukarka <&> \"biuro\"");
    o.KodowanieZnakiPl = szWindows1250;
    o.SetZalDoLPMarginesGorny(12.5);
    o.Ogolne()->Ustawienia = utProfil;
    o.CIMNrWagonuFormat = nkUser;
    o.CIMNrWagonuUzytkownika = QStringLiteral("##-##-#######-#");
    o.DocumentsAttachments()->PdfOptions()->PNGKind = apkGray;
    o.ELPTransfer()->ImportCommodityDefault = idcNone;
    o.WykazR2x()->PlikiGraficznePlain = QStringLiteral("1=a.bmp");
    o.DrukIloscKopii()->Add()->Dokument = QStringLiteral("ltR27");
    const QString file = Path(QStringLiteral("qdconfig.xml"));
    QDOpcjeZapiszXml(&o, file, 0600);

    TQDOpcje back;
    QDOpcjeWczytajXml(&back, file);
    EXPECT_EQ(XmlOf(back), XmlOf(o));
    // Equal texts alone are not enough: an option the writer forgot would be missing from both and
    // still compare equal. These two look at the loaded object itself.
    EXPECT_EQ(back.ZalDoLPMarginesGorny(), 12.5);
    EXPECT_EQ(back.Ogolne()->Ustawienia, utProfil);

    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    // The wait also fails when xmllint cannot be started, so the test needs the program on the
    // search path.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST_F(QDOpcjeModel, StoredValuesOutOfRangeKeepTheDefaultAndAreLogged)
{
    // Three values are bad: a margin of 160.1 in effect, an unknown enumeration name, and a left
    // margin over 200. A good value follows the bad ones at each level, to show that reading goes
    // on after a refusal.
    Write(Path(QStringLiteral("z.xml")), "<?xml version=\"1.0\"?>\n<TQDOpcje type=\"TQDOpcje\">"
                                         "<ZalDoLPMarginesGorny>1601</ZalDoLPMarginesGorny>"
                                         "<KodowanieZnakiPl>szNieznany</KodowanieZnakiPl>"
                                         "<EksportBMPJakoscJPG>50</EksportBMPJakoscJPG>"
                                         "<PMTZalacznik type=\"TQDOpcjeListPMTZalacznik\"><MarginesLewy>999</MarginesLewy>"
                                         "<StopkaUwaga>stopka</StopkaUwaga></PMTZalacznik></TQDOpcje>");
    QStringList log;
    TQDOpcje o;
    QDOpcjeWczytajXml(&o, Path(QStringLiteral("z.xml")), [&](const QString& l) { log << l; });
    EXPECT_EQ(o.ZalDoLPMarginesGorny(), 8.0);
    EXPECT_EQ(o.KodowanieZnakiPl, szLatin2);
    // The default of this margin, 10, stays, while StopkaUwaga from the same element is taken.
    EXPECT_EQ(o.PMTZalacznik()->MarginesLewy(), 10);
    EXPECT_EQ(o.EksportBMPJakoscJPG, 50);
    EXPECT_EQ(o.PMTZalacznik()->StopkaUwaga, QStringLiteral("stopka"));
    // One line per refused value, in the order of the file, so the first names the top margin.
    ASSERT_EQ(log.size(), 3) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("ZalDoLPMarginesGorny")));
}

TEST_F(QDOpcjeModel, BrokenFilesRaiseAndChangeNothing)
{
    TQDOpcje o;
    // Neither the default 25 nor the 70 in the broken file, so the last check can tell an
    // untouched object from a reset or a half-loaded one.
    o.EksportBMPJakoscJPG = 40;
    EXPECT_THROW(QDOpcjeWczytajXml(&o, Path(QStringLiteral("brak.xml"))), Exception);
    // The closing tag of the root is missing, though the value before it is readable: the file
    // must be refused as a whole before any option is set.
    Write(Path(QStringLiteral("zly.xml")), "<TQDOpcje><EksportBMPJakoscJPG>70</EksportBMPJakoscJPG>");
    EXPECT_THROW(QDOpcjeWczytajXml(&o, Path(QStringLiteral("zly.xml"))), Exception);
    EXPECT_EQ(o.EksportBMPJakoscJPG, 40);
}
