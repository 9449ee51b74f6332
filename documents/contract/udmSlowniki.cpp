#include "documents/contract/udmSlowniki.h"

#include "platform/os/KnownFolders.h"

TdmSlowniki::TdmSlowniki(const QString& AProgramFolder)
    : FProgramFolder(AProgramFolder.isEmpty() ? SpecialFolderPath(THbSpecialFolder::AppDir) : AProgramFolder)
{
}

TdmSlowniki::~TdmSlowniki() = default;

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
        auto master = std::make_unique<TMemTable>();
        master->LoadFromFile(FileOf(QStringLiteral("MetaDane\\Slowniki")));
        FSlowniki = std::move(master);
    }
    QString file;
    bool found = false;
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
    FListaDanych.insert(key, table);
    return table.get();
}

std::unique_ptr<TMemTable> TdmSlowniki::GetClone(const QString& AName)
{
    TMemTable* source = Przygotuj(AName);
    auto clone = std::make_unique<TMemTable>();
    clone->CloneCursor(source);
    clone->First();
    return clone;
}

TdmSlowniki& dmSlowniki()
{
    static TdmSlowniki module;
    return module;
}
