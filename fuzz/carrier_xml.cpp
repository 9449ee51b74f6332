// A carrier e-consignment note as it comes from the carrier or a customer:
// the recognisers, the DOM (a saved document reads back as itself) and the
// domestic binding's values, read as the programs read them.
#include "FuzzSupport.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.Country.h"
#include "enote/recognition/uCommonDocRecognizeXML.h"
#include "platform/rtl/Streams.h"

namespace C = HbELPPKPCargo::DataBind::Country;

CARV_FUZZ_TARGET()
{
    for (IPtr<IHbDocTypeRecognizer> r : {IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerELP),
                                         IPtr<IHbDocTypeRecognizer>(new TDocTypeRecognizerSHT)}) {
        TMemoryStream stream(bytes);
        QString id;
        r->Recognize(stream, id);
    }
    IPtr<XmlDom::IXMLDocument> doc = XmlDom::NewXMLDocument();
    doc->LoadFromBytes(bytes);
    const QByteArray saved = doc->SaveToBytes();
    IPtr<XmlDom::IXMLDocument> again = XmlDom::NewXMLDocument();
    again->LoadFromBytes(saved);
    FUZZ_CHECK(again->SaveToBytes() == saved);

    // a part the file leaves out is null, as the programs find it
    auto root = C::GetCountryShipment(doc);
    if (!root)
        return;
    if (auto info = root->GetShipmentBaseInfo())
        (void)info->GetKind();
    auto wagons = root->GetWagons();
    for (int i = 0; wagons && i < wagons->Count() && i < 1000; ++i) {
        auto w = wagons->Items(i);
        if (!w)
            continue;
        (void)w->GetNumber();
        (void)w->GetProtective();
        try {
            (void)w->GetMass();
            (void)w->GetAxis();
        } catch (const EConvertError&) {
        }
        auto seals = w->GetSeal();
        for (int s = 0; seals && s < seals->Count() && s < 100; ++s)
            if (auto seal = seals->Items(s))
                (void)seal->GetSigns();
    }
}
