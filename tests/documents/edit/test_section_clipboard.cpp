#include "SampleDocument.h"
#include "documents/edit/HbRvClipboard.h"
#include "platform/clipboard/Clipbrd.h"
#include "platform/di/Container.h"
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Saved(THbRvDataSections& d)
{
    TMemoryStream s;
    d.SaveToStream(s);
    s.SetPosition(0);
    return s.ReadBytes(s.Size());
}

void LoadBytes(THbRvDataSections& d, const QByteArray& bytes)
{
    TMemoryStream s;
    s.WriteBytes(bytes);
    s.SetPosition(0);
    d.LoadFromStream(s);
}

QString LoadError(const QByteArray& bytes)
{
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    try {
        LoadBytes(*d, bytes);
    } catch (const ERvDataSectionsException& e) {
        return e.Message();
    }
    return QString();
}

QByteArray B64(const QString& text)
{
    QByteArray b(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return b.toBase64();
}

} // namespace

TEST(SectionClipboard, NoSectionsWriteNothingAndReadBackRefuses)
{
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    d->SetDataId(QStringLiteral("LP"));
    EXPECT_TRUE(Saved(*d).isEmpty());
    EXPECT_EQ(LoadError(QByteArray()), QStringLiteral("Nie znaleziono danych do odczytu."));
}

TEST(SectionClipboard, WrittenFormIsTheDocumentWithBase64OfUtf16)
{
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    d->SetDataId(QStringLiteral("ltELP"));
    d->SetSectionText(QStringLiteral("Consignee.Name"), QStringLiteral("A"));
    d->SetSectionText(QStringLiteral("Empty"), QString());
    EXPECT_EQ(Saved(*d).toStdString(), std::string("<Document DocumentId=\"ltELP\"><Section Id=\"Consignee.Name\">QQA=</Section>"
                                    "<Section Id=\"Empty\"/></Document>"));
    IPtr<THbRvDataSections> noId(new THbRvDataSections());
    noId->SetSectionText(QStringLiteral("X"), QStringLiteral("A"));
    EXPECT_EQ(Saved(*noId), QByteArray("<Document><Section Id=\"X\">QQA=</Section></Document>"));
}

TEST(SectionClipboard, LongTextsBreakBase64Into76CharacterLines)
{
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    const QString text(100, u'x');  // 200 bytes: 268 Base64 characters
    d->SetSectionText(QStringLiteral("T"), text);
    const QByteArray saved = Saved(*d);
    const qsizetype open = saved.indexOf("\">") + 2;
    const QList<QByteArray> lines = saved.mid(open, saved.indexOf("</Section>") - open).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], B64(text).left(76) + '\r');
    EXPECT_EQ(lines[2].size(), 77);
    EXPECT_EQ(lines[3].size(), 268 - 3 * 76);
    IPtr<THbRvDataSections> back(new THbRvDataSections());
    LoadBytes(*back, saved);
    EXPECT_EQ(back->GetSectionText(QStringLiteral("T")), text);
}

TEST(SectionClipboard, PolishLettersLineBreaksAndTabsReadBackUnchanged)
{
    const QString text = QStringLiteral("Zażółć gęślą jaźń\r\nŁÓDŹ\tul. Świętego 5\n\"<&>\"");
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    d->SetDataId(QStringLiteral("Dokument Ćma"));
    d->SetSectionText(QStringLiteral("Wagons+0.Notes"), text);
    IPtr<THbRvDataSections> back(new THbRvDataSections());
    LoadBytes(*back, Saved(*d));
    EXPECT_EQ(back->GetDataId(), QStringLiteral("Dokument Ćma"));
    EXPECT_EQ(back->GetSectionsCount(), 1);
    EXPECT_EQ(back->GetSectionText(QStringLiteral("Wagons+0.Notes")), text);
}

TEST(SectionClipboard, AnIndependentXmlReaderSeesTheSameSections)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    d->SetDataId(QStringLiteral("ltELPDocCountry"));
    d->SetSectionText(QStringLiteral("Consignee.Name"), QStringLiteral("Świt & Syn <sp. z o.o.>"));
    d->SetSectionText(QStringLiteral("Wagons+0.Notes"), QString(60, u'ą') + QStringLiteral("\r\n\t"));
    QFile f(dir.filePath(QStringLiteral("s.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Saved(*d));
    f.close();
    const QString script = QStringLiteral(
        "import sys, base64, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "assert r.tag == 'Document', r.tag\n"
        "out = [r.get('DocumentId')]\n"
        "for s in r.findall('Section'):\n"
        "    out.append(s.get('Id') + '=' + base64.b64decode(''.join((s.text or '').split())).decode('utf-16-le'))\n"
        "sys.stdout.buffer.write('|'.join(out).encode('utf-8'))\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, f.fileName()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("ltELPDocCountry|Consignee.Name=Świt & Syn <sp. z o.o.>|Wagons+0.Notes=") + QString(60, u'ą') +
                  QStringLiteral("\r\n\t"));
}

TEST(SectionClipboard, ReadingRules)
{
    const QByteArray a = B64(QStringLiteral("A"));
    struct Case {
        const char* what;
        QByteArray xml;
        QString error;
    };
    const Case cases[] = {
        {"no root", "   ", QStringLiteral("Nie znaleziono elementu typu Root")},
        {"not XML", "\x01\x02 text", QStringLiteral("Nie znaleziono elementu typu Root")},
        {"other root", "<Documents><Section Id=\"A\">" + a + "</Section></Documents>",
         QStringLiteral("Nieprawidłowy format. Element Root powinien mieć nazwę: Document")},
        {"section without Id", "<Document><Section Id=\"A\">" + a + "</Section><Section>" + a + "</Section></Document>",
         QStringLiteral("W sekcji danych nie znaleziono atrybutu: Id")},
        {"small letters", "<document><section Id=\"A\">" + a + "</section></document>", QString()},
        {"other children skipped", "<Document><Other>x</Other><Section Id=\"A\">" + a + "</Section></Document>", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.xml), c.error) << c.what;

    IPtr<THbRvDataSections> d(new THbRvDataSections());
    LoadBytes(*d, "<Document><Section Id=\"A\">" + B64(QStringLiteral("first")) + "</Section><Section Id=\"A\">" +
                      B64(QStringLiteral("later")) + "</Section></Document>");
    EXPECT_EQ(d->GetSectionsCount(), 1);
    EXPECT_EQ(d->GetSectionText(QStringLiteral("A")), QStringLiteral("later"));
    EXPECT_EQ(d->GetDataId(), QString());
}

TEST(SectionClipboard, ReadingClearsWhatWasThere)
{
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    d->SetDataId(QStringLiteral("old"));
    d->SetSectionText(QStringLiteral("Old"), QStringLiteral("x"));
    LoadBytes(*d, "<Document><Section Id=\"New\"/></Document>");
    EXPECT_FALSE(d->HasSectionText(QStringLiteral("Old")));
    EXPECT_FALSE(d->HasSectionPrefixText(QStringLiteral("old")));
    EXPECT_TRUE(d->HasSectionText(QStringLiteral("New")));
    EXPECT_EQ(d->GetDataId(), QString());
}

TEST(SectionClipboard, ExactIdsAndPrefixesInAnyCase)
{
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    d->SetSectionText(QStringLiteral("Wagons+0.Number"), QStringLiteral("1"));
    d->SetSectionText(QStringLiteral("Ładunek.Masa"), QStringLiteral("2"));
    EXPECT_TRUE(d->HasSectionPrefixText(QStringLiteral("wagons+")));
    EXPECT_TRUE(d->HasSectionPrefixText(QStringLiteral("WAGONS+0.")));
    EXPECT_TRUE(d->HasSectionPrefixText(QStringLiteral("łADUNEK.")));
    EXPECT_FALSE(d->HasSectionPrefixText(QStringLiteral("Wagons+1")));
    EXPECT_TRUE(d->HasSectionText(QStringLiteral("Wagons+0.Number")));
    EXPECT_FALSE(d->HasSectionText(QStringLiteral("wagons+0.number")));
    EXPECT_EQ(d->GetSectionText(QStringLiteral("wagons+0.number")), QString());
}

TEST(SectionClipboard, StringDataIsUtf16WithOneNull)
{
    IPtr<THbStringDataClipboard> s(new THbStringDataClipboard());
    TMemoryStream empty;
    s->SaveToStream(empty);
    EXPECT_EQ(empty.Size(), 0);
    s->SetData(QStringLiteral("Ań"));
    TMemoryStream m;
    s->SaveToStream(m);
    m.SetPosition(0);
    EXPECT_EQ(m.ReadBytes(m.Size()), QByteArray("A\0\x44\x01\0\0", 6));
}

TEST(SectionClipboard, OnTheSystemClipboardAsItsOwnMimeType)
{
    ASSERT_TRUE(EnsureGuiApp());
    IPtr<THbRvDataSections> d(new THbRvDataSections());
    EXPECT_EQ(d->GetClipbrdFormat(), RegisterClipboardFormat(QStringLiteral("HB_Railvantis_Rubryki")));
    EXPECT_EQ(IPtr<THbRvDataSections>(new THbRvDataSections())->GetClipbrdFormat(), d->GetClipbrdFormat());
    EXPECT_GE(d->GetClipbrdFormat(), 0xC000);
    const QString mime = QStringLiteral("application/x-HB_Railvantis_Rubryki");
    EXPECT_EQ(ClipboardFormatMimeType(d->GetClipbrdFormat()), mime);

    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    d->SetSectionText(QStringLiteral("Consignee.Name"), QStringLiteral("Łoś"));
    d->SaveToClipboard();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m->hasFormat(mime));
    EXPECT_EQ(m->text(), QStringLiteral("kept"));  // other formats stay
    EXPECT_EQ(m->data(mime), Saved(*d));

    IPtr<THbRvDataSections> back(new THbRvDataSections());
    back->LoadFromClipboard();
    EXPECT_EQ(back->GetSectionText(QStringLiteral("Consignee.Name")), QStringLiteral("Łoś"));

    QGuiApplication::clipboard()->setText(QStringLiteral("only text"));
    IPtr<THbRvDataSections> none(new THbRvDataSections());
    none->SetSectionText(QStringLiteral("stays"), QStringLiteral("1"));
    none->LoadFromClipboard();  // nothing of the format: nothing read
    EXPECT_TRUE(none->HasSectionText(QStringLiteral("stays")));
}

TEST(SectionClipboard, TheContainerMakesSectionDataThroughItsFactory)
{
    TContainer c;
    RegisterHbRvDataSections(c);
    IPtr<IHbRvDataSectionsFactory> f = c.Resolve<IHbRvDataSectionsFactory>();
    IPtr<IHbRvDataSections> a = f->Produce();
    IPtr<IHbRvDataSections> b = f->Produce();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetSectionsCount(), 0);
    EXPECT_EQ(a->GetDataId(), QString());
}
