// The load calculation over a window's documents (command 162): the wagon
// lines of domestic notes become rows, tonnes become kilograms, and on OK
// the equalised net masses go back into the documents; Cancel leaves them.

#include "editor/app/uRvObliczeniaObciazenia.h"
#include "editor/model/uRvDocumentsList.h"
#include "textui/ListBoxData.h"

#include "FormsFixture.h"

namespace {

// Process data over a list that belongs to the test: the two document getters answer from Lista,
// every other getter gives null and the setters discard what they get. Lista is only borrowed, so
// the list must outlive this object; the test declares its list before everything that points at
// it.
class TDaneDokumentow : public TInterfacedObject, public virtual IDocumentsListProcessData {
    HB_CLASS(TDaneDokumentow, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDaneDokumentow(TAbstractDocumentsList* l) : Lista(l) {}
    TRvDokDane* GetDocData() override { return Lista->GetItems(0); }
    TAbstractDocumentsList* GetDocuments() override { return Lista; }
    const IDocumentCurrentField* GetDocCurrField() override { return nullptr; }
    void SetDocCurrField(const IDocumentCurrentField*) override {}
    TRvDokSkoroszytNawigator* GetNavigator() override { return nullptr; }
    void SetNavigator(TRvDokSkoroszytNawigator*) override {}
    IPtr<IRvSectionsPrintInfo> GetSectionsPrintInfo() override { return nullptr; }
    void SetSectionsPrintInfo(const IPtr<IRvSectionsPrintInfo>&) override {}
    TAbstractDocumentsList* Lista;
};

}  // namespace

TEST_F(FormsTest, LoadCalculationReadsTheWagonLinesAndWritesBackTheEqualisedNetMass)
{
    RegisterRvObliczeniaObciazenia();
    TDocumentsList lista;
    auto uklad = std::make_unique<TBufElemList>();
    uklad->LoadFromFile(QStringLiteral(RV_BUILD_DATA "/struktury/LP.wsp"));
    // release() ends the unique_ptr's hold on the layout, and the ownership flag set next leaves
    // it to the list. Without that pair the layout would either have two owners or none.
    lista.SetStructInfo(uklad.release());
    lista.SetStructInfoOwn(true);
    lista.SetDocumentId(QStringLiteral("LP"));
    for (int d = 0; d < 2; ++d) {
        TRvDokDane* dok = lista.AddNew();
        // The last digit comes from d, so the two documents carry different wagons: 315478120030
        // and 315478120031.
        dok->SetStr(1014, 1, 0, QStringLiteral("31547812003%1").arg(d));
        dok->SetStr(1017, 1, 0, QStringLiteral("4"));
        dok->SetStr(1015, 1, 0, QStringLiteral("24"));
        dok->SetStr(1020, 1, 0, d == 0 ? QStringLiteral("70000") : QStringLiteral("50000"));
    }
    // a line without a wagon number is no wagon
    lista.GetItems(0)->SetStr(1020, 2, 0, QStringLiteral("99999"));
    // This wagon has no axles and no tare, only a limit of 40. Times the multiplier 1000 that is
    // 40000 kg, below its net 45000, so this is the mass that has to change.
    lista.GetItems(1)->SetStr(1014, 2, 0, QStringLiteral("335569870012"));
    lista.GetItems(1)->SetStr(1016, 2, 0, QStringLiteral("40"));
    lista.GetItems(1)->SetStr(1020, 2, 0, QStringLiteral("45000"));

    // The IPtr takes its reference at once, which keeps the plain reference p valid through the
    // setters and all the Execute calls.
    auto* proces = new TRvObliczeniaObciazeniaDokumentow;
    IPtr<IHbProcess> trzymaj(proces);
    TRvObliczeniaObciazeniaDokumentow& p = *proces;
    p.SetDokumentId(QStringLiteral("LP"));
    p.SetGrupaNumer(1014);
    p.SetGrupaOsie(1017);
    p.SetGrupaTara(1015);
    p.SetMnoznikTary(1000);
    p.SetGrupaGranica(1016);
    p.SetMnoznikGranicy(1000);
    p.SetGrupaNetto(1020);
    IPtr<IHbInterfaceContainer> c(new THbInterfaceContainer);
    c->Add(IPtr<IInterface>(static_cast<IDocumentsListProcessData*>(new TDaneDokumentow(&lista))));
    p.SetCustomData(IPtr<IInterface>(static_cast<IInterface*>(c.get())));

    // the wizard: every wagon ticked, "~W~yrównaj", then OK or Cancel
    RegisterListBoxDataTypes();
    IPtr<TListBoxDataSetData> widok(new TListBoxDataSetData);
    TRvRepoPath sciezka(ObciazeniaWidokSciezka, widok.get());
    auto& uruchom = TRvProcesKreatorObliczeniaObciazenia::Uruchom();
    const auto dawne = uruchom;
    int wagony = 0;
    uint32_t koniec = cmOK;
    // Stands in for running the dialog: it does the user's steps on the view it is given and
    // returns the closing command. Captures are by reference, so changing koniec between runs
    // switches from Cancel to OK.
    uruchom = [&](TView* d) -> uint32_t {
        TCheckListBox* l = nullptr;
        static_cast<TGroup*>(d)->ForEach([&](TView* v) {
            if (auto* c = dynamic_cast<TCheckListBox*>(v))
                l = c;
        });
        // A fatal assertion returns void and would not compile in a lambda with a result, so a
        // missing list is reported here and the dialog is cancelled before l is used.
        EXPECT_TRUE(l);
        if (!l)
            return cmCancel;
        wagony = l->Range;
        for (int i = 0; i < l->Range; ++i)
            l->SelectItem(i);
        // The command is sent in the Cancel run too, so that run shows that masses changed in the
        // wizard stay out of the documents.
        Message(d, evCommand, 212, nullptr);
        return koniec;
    };
    koniec = cmCancel;
    p.Execute();
    // Three of the four lines count: the second line of the first document has a mass but no wagon
    // number.
    EXPECT_EQ(wagony, 3);
    EXPECT_EQ(RvTrimRight(lista.GetItems(0)->GetStr(1020, 1)), QStringLiteral("70000"));
    koniec = cmOK;
    p.Execute();
    // The runner is shared and its replacement refers to locals of this test, so the former one
    // goes back before they end.
    uruchom = dawne;
    // 66000 permitted (24 t tare, no axle load typed: the load limit rules
    // the second wagon of document 2, 40 t)
    EXPECT_EQ(RvTrimRight(lista.GetItems(0)->GetStr(1020, 1)), QStringLiteral("70000"));
    EXPECT_EQ(RvTrimRight(lista.GetItems(1)->GetStr(1020, 1)), QStringLiteral("50000"));
    EXPECT_EQ(RvTrimRight(lista.GetItems(1)->GetStr(1020, 2)), QStringLiteral("40000"));
    EXPECT_EQ(RvTrimRight(lista.GetItems(0)->GetStr(1020, 2)), QStringLiteral("99999"));
    // another kind is refused
    p.SetDokumentId(QStringLiteral("CMR"));
    EXPECT_THROW(p.Execute(), HbException);
}
