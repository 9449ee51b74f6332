/*
 * Turns a document type into a new report module: the dictionary gives a class name, the package
 * manager finds the class, and an instance is made for the caller's owner. The dictionary is
 * cloned at the first lookup and kept, while conditions are evaluated anew at each lookup. A
 * change of options can therefore give the same type another class, but a later change in the
 * source dictionary is not seen.
 */
#include "printprog/shell/udmDokumentyKreator.h"

#include "documents/contract/udmSlowniki.h"
#include "framework/HbPackageManager.h"
#include "framework/data/HbADExprRTTI.h"

TdmDokumentyKreator::TdmDokumentyKreator(TComponent* AOwner, TdmSlowniki* ASlowniki)
    : TComponent(AOwner), FSlowniki(ASlowniki), FModuleBase(TComponent::StaticClass())
{
}

TdmDokumentyKreator::~TdmDokumentyKreator() = default;

void TdmDokumentyKreator::SetModuleBase(TClass AValue)
{
    if (!AValue || !AValue->InheritsFrom(TComponent::StaticClass()))
        throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: %2")
                               .arg(AValue ? AValue->Name() : QString(), QStringLiteral("TComponent")));
    FModuleBase = AValue;
}

bool TdmDokumentyKreator::ConditionHolds(const QString& ACondition) const
{
    IPtr<IADStanExpressionEvaluator> evaluator;
    PrepareExpression(FOpcje, ACondition, {}, evaluator);
    // Only a result of exactly 1 counts as holding; any other value makes the caller pass over the
    // row.
    return evaluator->EvaluateCondition() == 1;
}

QString TdmDokumentyKreator::KlasaDokumentu(const QString& ATyp)
{
    if (!admDokumentyKlasy) {
        auto table = std::make_unique<TMemTable>();
        (FSlowniki ? *FSlowniki : dmSlowniki()).Klonuj(QStringLiteral("DokumentyKlasy"), table.get());
        // Stored only once filled, so a clone that raises leaves the field null and the next call
        // tries again.
        admDokumentyKlasy = std::move(table);
    }
    TMemTable* t = admDokumentyKlasy.get();
    TField* typ = t->FieldByName(QStringLiteral("Typ"));
    TField* opcje = t->FieldByName(QStringLiteral("Opcje"));
    TField* nazwaKlasy = t->FieldByName(QStringLiteral("NazwaKlasy"));
    bool anyRow = false;
    // the type is compared here, never pasted into a filter expression
    for (t->First(); !t->Eof(); t->Next()) {
        if (typ->AsString().compare(ATyp, Qt::CaseInsensitive) != 0)
            continue;
        anyRow = true;
        const QString condition = opcje->AsString();
        if (!condition.trimmed().isEmpty() && !ConditionHolds(condition))
            continue;
        const QString name = nazwaKlasy->AsString();
        // An unnamed winner ends the search; rows after it are not tried, even if they name a
        // class.
        if (name.isEmpty())
            break;
        return name;
    }
    if (!anyRow)
        throw Exception(QStringLiteral("Nie znaleziono informacji o klasie obsługującej dokument typu: %1").arg(ATyp));
    throw Exception(QStringLiteral("Nie znaleziono klasy obsługującej typ dokumentu: %1.").arg(ATyp));
}

TComponent* TdmDokumentyKreator::Tworz(const QString& ATyp, TComponent* AOwner)
{
    const QString name = KlasaDokumentu(ATyp);
    TClass cls = THbPackageManager::FindClass(name, true);
    if (!cls->InheritsFrom(FModuleBase))
        throw EInvalidCast(QStringLiteral("Class %1 is not inherited after: %2").arg(cls->Name(), FModuleBase->Name()));
    // The cast relies on SetModuleBase, which admits only TComponent descendants as the base
    // checked above.
    auto* module = static_cast<TComponent*>(THbPackageManager::CreateObject(cls, AOwner, false));
    module->SetName(QString());
    return module;
}
