// rvpliki: builds the editor's file-dialog processes into the options
// repository's default folder from their readable source.
//
//   rvpliki --repository <folder> <dialogi.txt>
//
// Source: "#" starts a comment line; "[path]" starts an object, whose lines
// "Name = value" give the process class (Klasa) and its dialog's settings
// (Title, Filter, FilterIndex, DefaultExt, InitialDir, Options as names
// separated by blanks), or for another process its published properties.

#include "editor/app/files/uRvAppPliki.h"
#include "editor/app/uRvAppTablicaZnakow.h"
#include "editor/app/uRvObliczeniaObciazenia.h"
#include "editor/app/wizards/uRvAppGenerowanieDysp.h"
#include "editor/app/wizards/uRvAppGenerowanieNalepek.h"
#include "editor/app/wizards/uRvAppGenerowanieR27.h"
#include "platform/rtti/Rtti.h"
#include "framework/HbAppFrameworkIntf.h"
#include "framework/HbAppOptions.h"
#include "framework/uCommonObjRepoParams.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

[[noreturn]] void Fail(const QString& where, const QString& text)
{
    std::fprintf(stderr, "rvpliki: %s: %s\n", where.toUtf8().constData(), text.toUtf8().constData());
    std::exit(1);
}

struct TObiekt {
    QString Sciezka;
    QString Gdzie;
    QMap<QString, QString> Wartosci;
};

QList<TObiekt> Czytaj(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        Fail(plik, f.errorString());
    QList<TObiekt> lista;
    const QStringList linie = QString::fromUtf8(f.readAll()).split(u'\n');
    for (int n = 0; n < linie.size(); ++n) {
        const QString linia = linie[n].trimmed();
        const QString gdzie = QStringLiteral("%1:%2").arg(plik).arg(n + 1);
        if (linia.isEmpty() || linia.startsWith(u'#'))
            continue;
        if (linia.startsWith(u'[') && linia.endsWith(u']')) {
            lista.append(TObiekt{linia.mid(1, linia.size() - 2), gdzie, {}});
            continue;
        }
        const qsizetype eq = linia.indexOf(u'=');
        if (eq < 0 || lista.isEmpty())
            Fail(gdzie, QStringLiteral("expected [path] or Name = value"));
        lista.last().Wartosci.insert(linia.left(eq).trimmed(), linia.mid(eq + 1).trimmed());
    }
    return lista;
}

void Ustaw(TRvAppPlikiDialog& d, const TObiekt& o)
{
    for (auto it = o.Wartosci.begin(); it != o.Wartosci.end(); ++it) {
        const QString& k = it.key();
        const QString& v = it.value();
        if (k == u"Klasa")
            continue;
        if (k == u"Title")
            d.SetTitle(v);
        else if (k == u"Filter")
            d.SetFilter(v);
        else if (k == u"DefaultExt")
            d.SetDefaultExt(v);
        else if (k == u"InitialDir")
            d.SetInitialDir(v);
        else if (k == u"FilterIndex") {
            bool ok = false;
            d.SetFilterIndex(v.toInt(&ok));
            if (!ok)
                Fail(o.Gdzie, QStringLiteral("bad number: %1").arg(v));
        } else if (k == u"Options") {
            TRvPlikiOpcje opcje;
            for (const QString& nazwa : v.split(u' ', Qt::SkipEmptyParts)) {
                if (nazwa == u"ofAllowMultiSelect")
                    opcje.Include(ofAllowMultiSelect);
                else if (nazwa == u"ofFileMustExist")
                    opcje.Include(ofFileMustExist);
                else if (nazwa == u"ofOverwritePrompt")
                    opcje.Include(ofOverwritePrompt);
                else
                    Fail(o.Gdzie, QStringLiteral("unknown option: %1").arg(nazwa));
            }
            d.SetOptions(opcje);
        } else
            Fail(o.Gdzie, QStringLiteral("unknown setting: %1").arg(k));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || QString::fromLocal8Bit(argv[1]) != u"--repository") {
        std::fputs("usage: rvpliki --repository <folder> <dialogi.txt>\n", stderr);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const QList<TObiekt> obiekty = Czytaj(QString::fromLocal8Bit(argv[3]));
    try {
        HbAppOptionsInitialize();
        RegisterRvAppPliki();
        RegisterRvAppTablicaZnakow();
        RegisterRvObliczeniaObciazenia();
        RegisterRvAppGenerowanieR27();
        RegisterRvAppGenerowanieNalepek();
        RegisterRvAppGenerowanieDysp();
        PrepareObjRepoFileOptions(folder, QStringLiteral("rv_root_config"));
        IPtr<IHbObjectRepository> repo = HbObjectRepositoryIntf();
        for (const TObiekt& o : obiekty) {
            const QString klasa = o.Wartosci.value(QStringLiteral("Klasa"));
            auto* proces = dynamic_cast<THbPersistentProcess*>(
                TClassRegistry::Instance().CreateObject(klasa, THbPersistentProcess::StaticClass()));
            if (!proces)
                Fail(o.Gdzie, QStringLiteral("not a process class: %1").arg(klasa));
            IPtr<IHbProcess> trzymaj(proces);
            if (auto* d = dynamic_cast<TRvAppPlikiDialogProces*>(proces))
                Ustaw(*d->Dialog(), o);
            else
                // other processes: their published properties by name
                for (auto it = o.Wartosci.begin(); it != o.Wartosci.end(); ++it) {
                    if (it.key() == u"Klasa")
                        continue;
                    try {
                        SetPropValue(proces, it.key(), Variant(it.value()));
                    } catch (const Exception& e) {
                        Fail(o.Gdzie, QStringLiteral("%1: %2").arg(it.key(), e.Message()));
                    }
                }
            repo->OptionsSet(o.Sciezka, proces, {osoAllowCreate});
        }
        repo->Save();
    } catch (const Exception& e) {
        Fail(folder, e.Message());
    }
    return 0;
}
