/*
 * Replaces macro names in a text by their current values and registers the service that does so.
 * Evaluate builds a TResolver from the macro set on its first call and passes each text to it. The
 * resolver cuts the text into pieces marked as caller's text or inserted value, and joins them
 * again once all macros have been tried.
 */
#include "documents/services/uCommonMacros.h"

#include "platform/di/Container.h"
#include "platform/rtl/Guard.h"
#include "documents/services/uCommonMacrosUser.h"

// The active macros of the set, taken once; values are asked of their items
// at each evaluation (the date changes, the user's name is cached by its own
// generator).
class TGlobalMacros::TResolver {
public:
    // Keeps pointers to items that the macro set owns, so the set must outlive the resolver.
    // TGlobalMacros ensures this by declaring FResolver after FMacros, which destroys it first.
    explicit TResolver(const THbMacroInfo& AInfo)
    {
        const THbMacroInfoColl* macros = AInfo.Macros();
        for (int i = 0; i < macros->Count(); ++i) {
            const THbMacroInfoItem* item = macros->GetItems(i);
            // An empty name would match at every position without advancing the search in Resolve,
            // which would then never end.
            if (item->Active() && !item->MacroName().isEmpty())
                FItems.append(item);
        }
    }

    QString Resolve(const QString& AText) const
    {
        // the text as pieces, each the caller's text or a value put in
        struct TPiece {
            QString Text;
            bool Value;
        };
        QList<TPiece> pieces{{AText, false}};
        // With "a%DATE_SYS%b" the first macro turns one piece into three: "a", the date marked as
        // a value, and "b". The next macro searches only "a" and "b".
        for (const THbMacroInfoItem* item : FItems) {
            const QString& name = item->MacroName();
            bool computed = false;
            QString value;
            QList<TPiece> next;
            for (const TPiece& piece : pieces) {
                if (piece.Value) {
                    next.append(piece);
                    continue;
                }
                qsizetype from = 0;
                for (qsizetype at; (at = piece.Text.indexOf(name, from, Qt::CaseInsensitive)) >= 0;
                     from = at + name.size()) {
                    // Computed at the first hit and reused, so all occurrences within one
                    // evaluation show the same value.
                    if (!computed) {
                        value = item->PrepareMacroValue();
                        computed = true;
                    }
                    if (at > from)
                        next.append({piece.Text.mid(from, at - from), false});
                    next.append({value, true});
                }
                if (from < piece.Text.size())
                    next.append({piece.Text.mid(from), false});
            }
            pieces.swap(next);
        }
        QString result;
        for (const TPiece& piece : pieces)
            result += piece.Text;
        return result;
    }

private:
    QList<const THbMacroInfoItem*> FItems;
};

TGlobalMacros::TGlobalMacros(THbMacroInfo* AMacros) : FMacros(AMacros)
{
    Guard::CheckNotNull(AMacros != nullptr, QStringLiteral("AMacros"));
}

// Defined here because destroying the unique_ptr needs the complete TResolver, which the header
// only declares.
TGlobalMacros::~TGlobalMacros() = default;

QString TGlobalMacros::Evaluate(const QString& AText)
{
    if (!FResolver)
        FResolver = std::make_unique<TResolver>(*FMacros);
    return FResolver->Resolve(AText);
}

THbMacroInfo* CreateGlobalMacroInfo()
{
    // Held by a smart pointer until the release at the end, so an exception while adding macros
    // does not leak the set.
    auto info = std::make_unique<THbMacroInfo>();
    THbMacroInfoItem* date = info->Macros()->Add();
    date->SetMacroName(GlobalMacroDateSys);
    date->SetMacroValueClass(THbMacroValueCurrentDate::StaticClass());
    THbMacroInfoItem* user = info->Macros()->Add();
    user->SetMacroName(GlobalMacroUserNameFull);
    user->SetMacroValueClass(TRvWindowsFullUserNameValueGenerator::StaticClass());
    return info.release();
}

void RegisterGlobalMacros()
{
    GlobalContainer()
        .RegisterFactory<IGlobalMacros>([] { return IPtr<IGlobalMacros>(new TGlobalMacros(CreateGlobalMacroInfo())); })
        .AsSingleton();
}
