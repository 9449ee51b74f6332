/*
 * Loads dictionary tables on demand and answers look-ups from them. A request for a clone goes
 * through Klonuj to Przygotuj, which finds the file name in the master table, loads that file and
 * keeps the table. Callers walk the clone, so the cursor of the kept table is left alone. The two
 * look-up services copy the rows they need into memory on first use and do not read the tables
 * again afterwards.
 */
#include "documents/contract/udmSlowniki.h"

#include "platform/di/Container.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Guard.h"

TdmSlowniki::TdmSlowniki(const QString& AProgramFolder)
    : FProgramFolder(AProgramFolder.isEmpty() ? SpecialFolderPath(THbSpecialFolder::AppDir) : AProgramFolder)
{
}

TdmSlowniki::~TdmSlowniki()
{
    if (IPtr<IQDDocRecognizerService> recognizers = ServiceLocator::TryGetService<IQDDocRecognizerService>())
        recognizers->Clear();
}

QString TdmSlowniki::FileOf(const QString& ARelative) const
{
    return FindFileCaseInsensitive(FProgramFolder + QLatin1Char('/') + NativePath(ARelative));
}

TMemTable* TdmSlowniki::Przygotuj(const QString& AName)
{
    const QString key = AName.toUpper();
    if (auto it = FListaDanych.constFind(key); it != FListaDanych.constEnd())
        return it->get();
    if (!FSlowniki) {
        // Loaded into a local first: if the file cannot be read, FSlowniki stays null and the next
        // call tries again.
        auto master = std::make_unique<TMemTable>();
        master->LoadFromFile(FileOf(QStringLiteral("MetaDane\\Slowniki")));
        FSlowniki = std::move(master);
    }
    QString file;
    bool found = false;
    // The master table is kept between calls with its cursor where the last search stopped, so
    // each search has to rewind.
    FSlowniki->First();
    // names compared as text, never pasted into a filter expression
    for (; !FSlowniki->Eof(); FSlowniki->Next())
        if (FSlowniki->FieldByName(QStringLiteral("TypSlownika"))->AsString() == AName) {
            file = FSlowniki->FieldByName(QStringLiteral("PlikSlownika"))->AsString();
            found = true;
            break;
        }
    if (!found)
        throw Exception(QStringLiteral("Nieprawidłowy typ słownika: %1").arg(AName));
    auto table = std::make_shared<TMemTable>();
    table->LoadFromFile(FileOf(file));
    // Stored only after a successful load. The hash holds shared pointers, so the raw pointer
    // returned stays valid when later inserts rehash it.
    FListaDanych.insert(key, table);
    return table.get();
}

std::unique_ptr<TMemTable> TdmSlowniki::GetClone(const QString& AName)
{
    auto clone = std::make_unique<TMemTable>();
    Klonuj(AName, clone.get());
    return clone;
}

void TdmSlowniki::Klonuj(const QString& AName, TMemTable* ADataSet)
{
    Guard::CheckNotNull(ADataSet != nullptr, QStringLiteral("ADataSet"));
    TMemTable* source = Przygotuj(AName);
    ADataSet->CloneCursor(source);
    ADataSet->First();
}

TdmSlowniki& dmSlowniki()
{
    static TdmSlowniki module;
    return module;
}

// ---------------------------------------------------------------- TQDDokumentyInfo

void TQDDokumentyInfo::Prepare()
{
    if (FPrepared)
        return;
    TdmSlowniki& slowniki = FSlowniki ? *FSlowniki : dmSlowniki();
    std::unique_ptr<TMemTable> t = slowniki.GetClone(QStringLiteral("DokumentyTypy"));
    TField* typ = t->FieldByName(QStringLiteral("Typ"));
    TField* nazwa = t->FieldByName(QStringLiteral("Nazwa"));
    TField* pozycja = t->FieldByName(QStringLiteral("Pozycja"));
    // List and index are built aside and swapped in at the end, so an exception on the way leaves
    // the object unprepared and the next call starts over.
    QList<QPair<QString, TQDDokumentDane>> dane;
    QHash<QString, int> index;
    for (t->First(); !t->Eof(); t->Next()) {
        const QString key = typ->AsString().toUpper();
        dane.append({key, TQDDokumentDane{nazwa->AsString(), pozycja->AsInteger()}});
        // The first row of a repeated kind wins the index, while the list keeps them all: rows A,
        // B, a take positions 0, 1, 2, and the index holds A at 0 and B at 1.
        if (!index.contains(key))
            index.insert(key, int(dane.size()) - 1);
    }
    FDokumentyDane.swap(dane);
    FDokumenty.swap(index);
    FPrepared = true;
}

const TQDDokumentyInfo::TQDDokumentDane& TQDDokumentyInfo::Find(const QString& ATyp)
{
    Prepare();
    auto it = FDokumenty.constFind(ATyp.toUpper());
    if (it == FDokumenty.constEnd())
        throw EListError(QStringLiteral("Item not found"));
    // The reference stays valid after the return because the list is not changed once prepared.
    return FDokumentyDane.at(*it).second;
}

QString TQDDokumentyInfo::Nazwa(const QString& ATyp) { return Find(ATyp).Nazwa; }

int TQDDokumentyInfo::Pozycja(const QString& ATyp) { return Find(ATyp).Pozycja; }

// Folds only a to z by subtracting 32, so 'a' (97) equals 'A' (65), while 'ą' and 'Ą' stay
// different. Comparing sizes first keeps the index within both strings.
static bool SameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

bool TQDDokumentyInfo::Typ(const QString& ANazwa, QString& ATyp)
{
    Prepare();
    // Cleared before the search, so a miss returns false with an empty kind.
    ATyp.clear();
    for (const auto& [key, dane] : FDokumentyDane)
        if (SameTextAscii(dane.Nazwa, ANazwa)) {
            ATyp = key;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- TQDDocumentIdToTypeAndFilter

bool TQDDocumentIdToTypeAndFilter::Find(const QString& ADocumentId, QString& AFilterClassName, QString& ADocumentType)
{
    if (!FPrepared) {
        TdmSlowniki& slowniki = FSlowniki ? *FSlowniki : dmSlowniki();
        std::unique_ptr<TMemTable> t = slowniki.GetClone(QStringLiteral("ShtTypyPlikow"));
        TField* id = t->FieldByName(QStringLiteral("IdDokumentu"));
        TField* typ = t->FieldByName(QStringLiteral("TypDokumentu"));
        TField* filtr = t->FieldByName(QStringLiteral("FiltrNazwaKlasy"));
        QHash<QString, TQDDocumentIdData> data;
        // A repeated id overwrites the earlier row, so here the last one in the table wins, unlike
        // the index of document kinds.
        for (t->First(); !t->Eof(); t->Next())
            data.insert(id->AsString().toUpper(), TQDDocumentIdData{typ->AsString(), filtr->AsString()});
        FData.swap(data);
        FPrepared = true;
    }
    auto it = FData.constFind(ADocumentId.toUpper());
    if (it == FData.constEnd()) {
        // Both outputs are emptied on a miss, so a caller's earlier values do not survive it.
        AFilterClassName.clear();
        ADocumentType.clear();
        return false;
    }
    AFilterClassName = it->FilterClassName;
    ADocumentType = it->DocumentType;
    return true;
}
