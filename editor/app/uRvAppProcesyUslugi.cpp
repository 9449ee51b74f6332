/*
 * Adapts two editor services to the interfaces the document processes use. Neither adapter holds
 * state: one passes the language question on to the keyboard controller, the other fills a dialog
 * record and returns what WybierzTypWagonu gives.
 */
#include "editor/app/uRvAppProcesyUslugi.h"

#include "editor/app/AplikIntf.h"
#include "editor/app/TYPWAGON.h"
#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "platform/di/Container.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "textui/ListBoxData.h"

namespace {

class TRvAppJezykKlawiatury : public TInterfacedObject, public virtual IRvDokJezykKlawiatury {
public:
    HB_INTERFACED_OBJECT_METHODS
    QString GetCurrLangIsoId() override
    {
        return ServiceLocator::GetService<IRvAppKeyboardController>()->GetCurrLangIsoId();
    }
};

class TRvAppWyborTypuWagonu : public TInterfacedObject, public virtual IRvDokWyborTypuWagonu {
public:
    HB_INTERFACED_OBJECT_METHODS
    uint32_t Wybierz(const QString& APozycja, const QString& AWagon, const QList<TRvWagonTypDlugosc>& ATypy,
                     int& AIndeks) override
    {
        TStringList items;
        // Lines are added in the order of ATypy; type "X" of length 14 reads "X (14)".
        for (const TRvWagonTypDlugosc& t : ATypy)
            items.Add(Format(QStringLiteral("%s (%d)"), {Variant(t.Typ), Variant(t.Dlugosc)}));
        TSelTruckTypeRec rec;
        rec.Types = TListBoxStringListData::Prepare(&items, nullptr);
        // Position keeps at most 2 characters, so "123" becomes "12"; the limit of 15 below
        // applies to the wagon number after formatting.
        rec.Position = APozycja.left(2);
        rec.TruckNum = FormatTruckNum(AWagon).left(15);
        return WybierzTypWagonu(rec, AIndeks);
    }
};

}  // namespace

void RegisterRvAppProcesyUslugi()
{
    TContainer& c = GlobalContainer();
    c.RegisterType<IRvDokJezykKlawiatury, TRvAppJezykKlawiatury>();
    c.RegisterType<IRvDokWyborTypuWagonu, TRvAppWyborTypuWagonu>();
}
