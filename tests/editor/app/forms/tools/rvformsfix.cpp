// Adds a test document kind to an options repository folder made by the
// build: its catalogue entry, its field-name map and its form options.
//   rvformsfix <Parametry folder> <kind> <structure file> <mask file name> <options file>
// The options file holds "Key=value" lines: Top, Bottom, MaskWidth,
// MaskFreezeTop, MaskFreezeLeft, MaskFreezeHeight and Groups (comma list).
#include "editor/app/forms/uRvAppDocFormularzeOpcje.h"
#include "editor/model/uRvBufElem.h"
#include "editor/model/uRvDocXml.h"
#include "editor/model/uRvDocumentStructFactory.h"
#include "editor/model/uRvDocumentsList.h"
#include "editor/model/uRvDokDane.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/HbMacrosUtils.h"
#include "framework/uCommonObjRepoParams.h"

#include <QFile>
#include <QSet>
#include <cstdio>

// Opens the repository in the given folder, sets three entries for the kind (catalogue, field
// names, form options) and saves them together at the end. A wrong number of arguments returns 2;
// an options file that cannot be opened, an unknown key or an Exception returns 1, and the
// failures before Save never reach it.
int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: rvformsfix <Parametry> <kind> <structure file> <mask> <options file>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]), kind = QString::fromLocal8Bit(argv[2]);
    try {
        HbAppOptionsInitialize();
        RegisterRvDokDaneTypes();
        RegisterRvDocumentsListTypes();
        RegisterRvDocumentStructFactoryTypes();
        RegisterHbMacrosUtilsTypes();
        RegisterRvFormOptionsTypes();
        PrepareObjRepoFileOptions(folder, QStringLiteral("rv_root_config"));
        IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();

        TRvDokumentyInfo catalogue;
        // The whole list is written back under one path, so it starts as a copy of the present
        // catalogue; an empty one would drop the other kinds. The new item is added without
        // looking for an earlier one, so the kind is expected to be new.
        catalogue.Assign(RvDokumentyInfo());
        TRvDokumentInfoItem* item = catalogue.Dokumenty().Add();
        item->SetDokumentId(kind);
        item->Id = QStringLiteral("rjBrak");
        item->Nazwa = QStringLiteral("Formularz próbny");
        // arg replaces only %1 and leaves %APPDIR% in the stored text: for TEST3 the path ends in
        // TEST3.wsp.
        item->PlikWSP = QStringLiteral("%APPDIR%\\Struktury\\%1.wsp").arg(kind);
        item->PlikMaski = QStringLiteral("%APPDIR%\\Maski\\") + QString::fromLocal8Bit(argv[4]);
        item->Szablony = false;
        repo->OptionsSet(RV_DOKUMENTY_LISTA_PATH, &catalogue, {osoAllowCreate});

        TBufElemList layout;
        layout.LoadFromFile(QString::fromLocal8Bit(argv[3]));
        TRvPolaInfo names;
        QSet<int> groups;
        // Elements are numbered from 1, so the loop includes Count().
        for (int i = 1; i <= layout.Count(); ++i) {
            const TBuforElemInfo* e = layout.GetElem(i);
            const QString name = RvFieldAttributeName(e->Pole);
            // Each group number gets one name, that of its first named element. An element without
            // a name is skipped before its number is noted, so a later one of the same group can
            // still supply it.
            if (name.isEmpty() || groups.contains(e->Numer))
                continue;
            groups.insert(e->Numer);
            TRvPoleInfoItem* n = names.PolaInfo().Add();
            n->SetNazwa(name);
            n->PoleId = e->Numer;
        }
        repo->OptionsSet(QStringLiteral("\\Aplikacja\\Dokumenty\\Ustawienia\\%1\\Struktura").arg(kind), &names,
                         {osoAllowCreate});

        QFile f(QString::fromLocal8Bit(argv[5]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "rvformsfix: %s\n", qPrintable(f.errorString()));
            return 1;
        }
        TRvFormOptions options;
        // Trimming also removes the carriage return of files with Windows line ends.
        for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // The value is everything after the first equals sign. A line without one is all key,
            // with an empty value that toInt turns into 0, as it does with any text that is not a
            // number.
            const QString key = line.section(u'=', 0, 0).trimmed(), value = line.section(u'=', 1).trimmed();
            TRvFormHScrollGroups* h = options.HScrollGroups();
            if (key == u"Top")
                options.MarginsFrozen()->SetTop(value.toInt());
            else if (key == u"Bottom")
                options.MarginsFrozen()->SetBottom(value.toInt());
            else if (key == u"MaskWidth")
                h->SetMaskWidth(value.toInt());
            else if (key == u"MaskFreezeTop")
                h->SetMaskFreezeTop(value.toInt());
            else if (key == u"MaskFreezeLeft")
                h->SetMaskFreezeLeft(value.toInt());
            else if (key == u"MaskFreezeHeight")
                h->SetMaskFreezeHeight(value.toInt());
            else if (key == u"Groups") {
                // Empty parts are dropped and spaces are allowed: "1014,, 1020" adds two groups,
                // 1014 and 1020.
                for (const QString& g : value.split(u',', Qt::SkipEmptyParts))
                    h->GroupsId()->Add()->SetPoleId(g.trimmed().toInt());
            } else {
                // A misspelt key stops the tool, so a build does not go on with an option silently
                // left out.
                std::fprintf(stderr, "rvformsfix: unknown key %s\n", qPrintable(key));
                return 1;
            }
        }
        repo->OptionsSet(RV_FORMULARZ_OPCJE_PATH.arg(kind), &options, {osoAllowCreate});
        // The one Save comes after all three entries are set.
        repo->Save();
        HbAppOptionsFinalize();
    } catch (const Exception& e) {
        std::fprintf(stderr, "rvformsfix: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
